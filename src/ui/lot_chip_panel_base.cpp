#include "ui/lot_chip_panel_base.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include <algorithm>

namespace velquor {

TChipCell::TChipCell(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // A right click belongs to the cell, not to a menu of the panel.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void TChipCell::SetLook(TLook look) {
    if (look_ == look) return;
    look_ = look;
    update();
}

void TChipCell::SetDimmed(bool dimmed) {
    if (dimmed_ == dimmed) return;
    dimmed_ = dimmed;
    update();
}

QSize TChipCell::sizeHint() const {
    const int h = fontMetrics().height() + 6;
    return {h + 6, h};
}

void TChipCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = palette().color(QPalette::Base);
    QColor ink = palette().color(QPalette::Text);
    if (look_ == TLook::Banker) {
        fill = QColor(0xc6, 0x28, 0x28);
        ink = Qt::white;
    } else if (look_ == TLook::Chosen) {
        fill = QColor(0x1e, 0x63, 0xb4);
        ink = Qt::white;
    }
    if (!isEnabled() || dimmed_) fill = palette().color(QPalette::Window);
    QColor border = palette().color(QPalette::Mid);
    if (underMouse() && isEnabled()) border = palette().color(QPalette::Highlight);
    p.setPen(border);
    p.setBrush(fill);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(isEnabled() ? ink : palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

void TChipCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        rightPressed_ = true;
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void TChipCell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const bool inside = rect().contains(event->position().toPoint());
        const bool wasPressed = rightPressed_;
        rightPressed_ = false;
        event->accept();
        if (wasPressed && inside && isEnabled()) emit rightClicked();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void TChipCell::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit rightClicked();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

TTeamLabel::TTeamLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void TTeamLabel::SetLine(const QString& line) {
    setText(line);
    setToolTip(line);
    update();
}

QSize TTeamLabel::minimumSizeHint() const {
    const QSize size = QLabel::minimumSizeHint();
    return {fontMetrics().horizontalAdvance(QStringLiteral("主队 VS 客队")) + 8, size.height()};
}

void TTeamLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect area = contentsRect().adjusted(2, 0, -2, 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    style()->drawItemText(&p, area, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

void TTeamLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

TfraLotChipBase::TfraLotChipBase(QWidget* parent)
    : QFrame(parent), names_(std::make_shared<TMatchNames>()) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(2);
    outer->addLayout(grid_);
    body_ = new QVBoxLayout;
    body_->setSpacing(4);
    outer->addLayout(body_);

    for (int m = 0; m < kMatches; ++m) {
        auto* number = new QLabel(QString::number(m + 1), this);
        number->setObjectName(QStringLiteral("lblMatch%1").arg(m + 1));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("14")) + 4);
        grid_->addWidget(number, RowOf(m), 0);

        auto* team = new TTeamLabel(this);
        team->setObjectName(QStringLiteral("lblTeam%1").arg(m + 1));
        connect(team, &TTeamLabel::clicked, this, [this, m] { emit teamClicked(m + 1); });
        AttachMatchMenu(team, m);
        grid_->addWidget(team, RowOf(m), 1);
        teams_[m] = team;
    }
    grid_->setColumnStretch(1, 1);
    RefreshTeams();
}

void TfraLotChipBase::SetMatchNames(std::shared_ptr<const TMatchNames> names) {
    names_ = names ? std::move(names) : std::make_shared<TMatchNames>();
    RefreshTeams();
}

void TfraLotChipBase::SetIssueMatches(const TArrTeamVs& matches) {
    auto names = std::make_shared<TListMatchNames>();
    names->SetMatches(matches);
    SetMatchNames(std::move(names));
}

void TfraLotChipBase::ShowIssue(TdmLottery* db, const std::string& issue) {
    auto names = std::make_shared<TListMatchNames>();
    names->SetIssue(db, issue);
    SetMatchNames(std::move(names));
}

void TfraLotChipBase::RefreshTeams() {
    for (int m = 0; m < kMatches; ++m) teams_[m]->SetLine(names_->TeamLine(m));
}

QMenu* TfraLotChipBase::CreateMatchMenu(int match, QWidget* parent) {
    if (match < 0 || match >= kMatches) return nullptr;
    auto* menu = new QMenu(parent);
    FillMatchMenu(match, *menu);
    if (menu->isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void TfraLotChipBase::AttachMatchMenu(QWidget* widget, int match) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, widget, match](QPoint at) {
        QMenu* menu = CreateMatchMenu(match, this);
        if (!menu) return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(widget->mapToGlobal(at));
    });
}

void TfraLotChipBase::FillMatchMenu(int, QMenu&) {}

void TfraLotChipBase::SetCellGrid(std::vector<std::vector<TChipCell*>> rows) {
    cellRows_ = std::move(rows);
    tabCell_ = nullptr;
    for (const auto& row : cellRows_)
        for (TChipCell* cell : row) {
            cell->installEventFilter(this);
            if (!tabCell_) tabCell_ = cell;
        }
    MakeTabCell(tabCell_);
}

void TfraLotChipBase::MakeTabCell(TChipCell* cell) {
    if (!cell) return;
    tabCell_ = cell;
    for (const auto& row : cellRows_)
        for (TChipCell* c : row) c->setFocusPolicy(c == cell ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TfraLotChipBase::MoveInGrid(TChipCell* from, int key) {
    for (size_t r = 0; r < cellRows_.size(); ++r) {
        const auto& row = cellRows_[r];
        for (size_t c = 0; c < row.size(); ++c) {
            if (row[c] != from) continue;
            size_t toRow = r, toColumn = c;
            switch (key) {
            case Qt::Key_Left:
                toColumn = c > 0 ? c - 1 : c;
                break;
            case Qt::Key_Right:
                toColumn = c + 1 < row.size() ? c + 1 : c;
                break;
            case Qt::Key_Up:
                toRow = r > 0 ? r - 1 : r;
                break;
            case Qt::Key_Down:
                toRow = r + 1 < cellRows_.size() ? r + 1 : r;
                break;
            case Qt::Key_Home:
                toColumn = 0;
                break;
            case Qt::Key_End:
                toColumn = row.size() - 1;
                break;
            default:
                return false;
            }
            const auto& target = cellRows_[toRow];
            TChipCell* to = target[std::min(toColumn, target.size() - 1)];
            if (to != from) to->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool TfraLotChipBase::eventFilter(QObject* watched, QEvent* event) {
    auto* cell = qobject_cast<TChipCell*>(watched);
    if (cell && event->type() == QEvent::FocusIn) {
        MakeTabCell(cell);
    } else if (cell && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            MoveInGrid(cell, key->key()))
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace velquor
