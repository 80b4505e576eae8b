/*
 * Checks Qt translation installation: a directory without catalogues makes installation report
 * failure and leaves standard strings in English, while the system translations path with the
 * Chinese qtbase catalogue makes dialog strings come back in Chinese.
 */
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

#include "ui/qt_translations.h"

class TQtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void missingCatalogueKeepsEnglish();
    void dialogsSpeakChinese();
};

void TQtTranslationsTest::missingCatalogueKeepsEnglish() {
    QTemporaryDir empty;
    // An empty temporary directory holds no catalogue, so installation must fail.
    QVERIFY(!velquor::InstallQtTranslations(*qApp, empty.path()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

void TQtTranslationsTest::dialogsSpeakChinese() {
    // Skipped, not failed, when qtbase_zh_CN.qm is absent from this path.
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(dir + QStringLiteral("/qtbase_zh_CN.qm")))
        QSKIP(qPrintable(QStringLiteral("没有 %1/qtbase_zh_CN.qm：Qt 的中文翻译包 "
                                        "(qt6-translations-l10n) 未安装")
                             .arg(dir)));
    QVERIFY(velquor::InstallQtTranslations(*qApp));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("打开"));
}

VELQUOR_WINDOW_TEST(TQtTranslationsTest);
#include "qt_translations_wtest.moc"
