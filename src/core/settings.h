// Where windows and operations keep values between runs: sections of keys.
// The configuration file implements it; tests use the in-memory form.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace velquor {

class TSettings {
public:
    virtual ~TSettings() = default;
    virtual std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const = 0;
    virtual void WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;

    // A missing or unreadable value reads as the default.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    void WriteInteger(std::string_view section, std::string_view key, int value);
    // True is written "1 ", as the configuration file has always had it.
    void WriteBool(std::string_view section, std::string_view key, bool value);
};

class TMemorySettings : public TSettings {
public:
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const override;
    void WriteString(std::string_view section, std::string_view key, std::string_view value) override;

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace velquor
