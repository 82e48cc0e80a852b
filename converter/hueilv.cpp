/*
 * Builds and runs the currency converter window. The constructor lays out two frames, ten option
 * buttons, two amount boxes and labels in twips, groups the buttons, wires their clicks and the
 * boxes' keys, then calls Form_Load. Form_Load fits the window, shows a notice if another copy is
 * running, clears every currency, captions the currency buttons and disables both boxes. Each
 * option click goes to Option1_Click, which reads the checked direction, asks
 * ExchangeConverter::program().click for an outcome from both box texts, unlocks the chosen side's
 * box and, when the outcome is applied, fills the other box and the rate line. An event filter
 * recolours the credit label on hover and opens the home page on a left release; closing the
 * window asks about the home page.
 */
#include "converter/hueilv.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QUrl>

#include "converter/AmountBox.h"
#include "converter/RateTable.h"
#include "platform/InstanceGuard.h"
#include "platform/ProgramLauncher.h"
#include "shell/AppInfo.h"
#include "shell/AppMessageBox.h"
#include "shell/CaptionFrame.h"
#include "shell/FittingLabel.h"
#include "shell/ScreenFit.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WindowRegistry.h"

using lanchou::converter::Direction;
using lanchou::shell::twips;
using lanchou::shell::twipsRect;

namespace lanchou::converter {

namespace {

// Converts by explicit length, so the string_view need not be null-terminated; the rate table's
// fields are passed this way.
QString u8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Option buttons of the currency group, left and top inside Frame1.
constexpr int kCurrencyPlaces[8][2] = {{120, 240}, {1300, 240}, {120, 600},  {1300, 600},
                                       {120, 960}, {1300, 960}, {120, 1320}, {1300, 1320}};

// Edits one role in a copy of the widget's palette and sets the copy back, so the other roles keep
// their current colours.
void setTextColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

// The label is sized to its starting text only; a caller that changes the text must call
// adjustSize again.
QLabel* selfSizingLabel(const QString& text, QWidget* parent, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(shell::twips(x), shell::twips(y));
    label->adjustSize();
    return label;
}

}  // namespace

hueilv::hueilv(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hueilv"));
    // Fixed single border: minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    // Fixed size in twips, so the window cannot be resized; the frame geometries below are laid
    // out for exactly this size.
    setFixedSize(lanchou::shell::twipsSize(5820, 1965));
    setWindowTitle(QStringLiteral("汇率转换"));
    setWindowIcon(lanchou::shell::Shell::icon());
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(9);
    setFont(font);

    frame1_ = new lanchou::shell::CaptionFrame(QString(), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(shell::twipsRect(60, 0, 5715, 1920));

    // All ten buttons start in Frame1 with placeholder text; the first eight get their places
    // below and their captions in Form_Load, while 8 and 9 are moved into Frame2 further down.
    for (int i = 0; i < lanchou::converter::kOptionCount; ++i) {
        auto* option = new QRadioButton(QStringLiteral("Option1"), frame1_);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        option1_[i] = option;
    }
    for (int i = 0; i < lanchou::converter::kCurrencyCount; ++i)
        option1_[i]->setGeometry(
            shell::twipsRect(kCurrencyPlaces[i][0], kCurrencyPlaces[i][1], 1095, 255));

    // The autofilled background hides the part of Frame1's border line that runs behind this text.
    label5_ = selfSizingLabel(u8(lanchou::converter::kRateSource), frame1_, 1080, 0);
    label5_->setObjectName(QStringLiteral("Label5"));
    setTextColour(label5_, QPalette::WindowText, QColor(192, 192, 192));
    // Sits on the frame's top line like a caption.
    label5_->setAutoFillBackground(true);

    frame2_ = new lanchou::shell::CaptionFrame(QStringLiteral("选择兑换币种"), frame1_);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    frame2_->setGeometry(shell::twipsRect(2400, 240, 3255, 1335));
    // The title takes the frame's text colour; the controls inside get the
    // ordinary one back below.
    setTextColour(frame2_, QPalette::WindowText, QColor(128, 128, 128));

    label1_ = selfSizingLabel(QStringLiteral("汇  率："), frame2_, 395, 650);
    label1_->setObjectName(QStringLiteral("Label1"));
    // Named by its own text for assistive tools, empty while it is empty.
    label2_ = new lanchou::shell::FittingLabel(QString(), frame2_);
    // Sized while still empty; Option1_Click calls adjustSize again each time it sets a rate line.
    label2_->move(shell::twips(1080), shell::twips(645));
    label2_->adjustSize();
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setAccessibleDescription(QStringLiteral("汇率"));
    // The minimum height keeps the empty label from collapsing to no height before a rate is
    // shown.
    label2_->setMinimumHeight(shell::twips(180));
    setTextColour(label2_, QPalette::WindowText, QColor(192, 0, 0));

    // Reparenting keeps these two buttons at indexes 8 and 9 of option1_, which kFromRmbOption and
    // kFromForeignOption refer to.
    option1_[8]->setParent(frame2_);
    option1_[8]->setText(QStringLiteral("人民币："));
    option1_[8]->setGeometry(shell::twipsRect(120, 260, 1095, 255));
    option1_[9]->setParent(frame2_);
    option1_[9]->setText(QStringLiteral("外  币："));
    option1_[9]->setGeometry(shell::twipsRect(120, 990, 1095, 255));

    text1_ = new AmountBox(frame2_);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(shell::twipsRect(1080, 240, 2055, 270));
    // Text1 starts at 100 but Form_Load disables it until a direction is picked.
    text1_->setText(QStringLiteral("100"));
    text1_->setAccessibleName(QStringLiteral("人民币"));
    text2_ = new AmountBox(frame2_);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setGeometry(shell::twipsRect(1080, 960, 2055, 270));
    text2_->setAccessibleName(QStringLiteral("外币"));
    for (AmountBox* box : {text1_, text2_}) box->setAlignment(Qt::AlignCenter);
    // The application palette's colour is set on each child explicitly, so they do not inherit
    // Frame2's grey.
    const QColor ordinaryText = QApplication::palette().color(QPalette::WindowText);
    for (QWidget* w :
         std::initializer_list<QWidget*>{label1_, option1_[8], option1_[9], text1_, text2_})
        setTextColour(w, QPalette::WindowText, ordinaryText);

    // The maker's credit along the bottom of Frame1, below both columns.
    label4_ = new QLabel(
        QStringLiteral("岚筹 作者主页：%1").arg(QString::fromUtf8(lanchou::shell::kHomePageHost)),
        frame1_);
    label4_->setObjectName(QStringLiteral("Label4"));
    label4_->setTextFormat(Qt::PlainText);
    label4_->move(shell::twips(120), shell::twips(1605));
    label4_->adjustSize();
    label4_->setCursor(Qt::PointingHandCursor);
    label4_->setToolTip(QString::fromUtf8(lanchou::shell::kHomePageUrl));
    label4_->setAccessibleDescription(QString::fromUtf8(lanchou::shell::kHomePageUrl));
    // The credit starts in the window's button-text colour; the event filter later switches it
    // between red and the application's button-text colour.
    setCreditColour(palette().color(QPalette::ButtonText));

    // Each container's option buttons form one group, as on the form.
    currencies_ = new QButtonGroup(this);
    // Button ids equal their indexes in option1_, so idClicked hands Option1_Click the array
    // index; 0 to 7 join the currency group and 8 and 9 the direction group, making the two
    // choices independent of each other.
    directions_ = new QButtonGroup(this);
    for (int i = 0; i < lanchou::converter::kOptionCount; ++i)
        (i < lanchou::converter::kCurrencyCount ? currencies_ : directions_)
            ->addButton(option1_[i], i);
    // idClicked is emitted on every user click, including on the already-checked button, so
    // Option1_Click reruns the conversion then too.
    connect(currencies_, &QButtonGroup::idClicked, this, &hueilv::Option1_Click);
    connect(directions_, &QButtonGroup::idClicked, this, &hueilv::Option1_Click);

    // Tab runs through the ten buttons in index order, then the RMB box, then the foreign box.
    for (int i = 1; i < lanchou::converter::kOptionCount; ++i)
        setTabOrder(option1_[i - 1], option1_[i]);
    setTabOrder(option1_[9], text1_);
    setTabOrder(text1_, text2_);

    // Each lambda captures which box it belongs to, so one handler serves both boxes.
    for (AmountBox* box : {text1_, text2_}) {
        connect(box, &AmountBox::keyPressed, this,
                [this, box](int code) { amountKeyPress(box, code); });
        connect(box, &AmountBox::clicked, this, [this, box] { selectWholeText(box); });
    }

    // Mouse tracking delivers move events with no button held, so hovering alone drives the colour
    // changes in eventFilter.
    label4_->setMouseTracking(true);
    label4_->installEventFilter(this);
    frame1_->setMouseTracking(true);
    frame1_->installEventFilter(this);

    Form_Load();
}

// Runs once at the end of the constructor, after every widget exists.
void hueilv::Form_Load() {
    if (!isMinimized() && !isMaximized()) lanchou::shell::ScreenFit::apply(this);

    // Only a notice: loading continues after the message box is dismissed.
    if (lanchou::platform::InstanceGuard::instance().anotherCopyRunning())
        lanchou::shell::AppMessageBox::show(this, QStringLiteral("程序已经运行"),
                                            QStringLiteral("提示"),
                                            lanchou::shell::AppMessageBox::Buttons::Ok,
                                            lanchou::shell::AppMessageBox::Icon::Information);

    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all eight are cleared and restored after; no currency is selected at start.
    currencies_->setExclusive(false);
    for (int i = 0; i < lanchou::converter::kCurrencyCount; ++i) option1_[i]->setChecked(false);
    currencies_->setExclusive(true);

    // Button i takes kCurrencies[i]'s caption, so the index passed to the converter matches the
    // table row.
    for (int i = 0; i < lanchou::converter::kCurrencyCount; ++i)
        option1_[i]->setText(u8(lanchou::converter::kCurrencies[i].caption));

    selectWholeText(text1_);
    text1_->setEnabled(false);
    text2_->setEnabled(false);

    // Replaces the title set in the constructor with the product name and version.
    setWindowTitle(QStringLiteral("%1 v%2.%3.%4")
                       .arg(QString::fromUtf8(lanchou::shell::kProductName))
                       .arg(lanchou::shell::kVersionMajor)
                       .arg(lanchou::shell::kVersionMinor)
                       .arg(lanchou::shell::kVersionRevision));
}

// None until the user picks a direction, since neither direction button is checked at load.
lanchou::converter::Direction hueilv::selectedDirection() const {
    if (option1_[lanchou::converter::kFromRmbOption]->isChecked()) return Direction::FromRmb;
    if (option1_[lanchou::converter::kFromForeignOption]->isChecked())
        return Direction::FromForeign;
    return Direction::None;
}

void hueilv::Option1_Click(int index) {
    // Indexes outside 0 to 9 are ignored, so a direct call cannot reach past option1_.
    if (index < 0 || index >= lanchou::converter::kOptionCount) return;
    // Selecting from here clears the rest of the button's own group and
    // does not run this handler again.
    option1_[index]->setChecked(true);

    // With no direction chosen yet, a currency click only selects the button; nothing is converted
    // and both boxes stay disabled.
    const Direction direction = selectedDirection();
    if (direction == Direction::None) return;

    // The converter gets the clicked index, the chosen direction and both box texts as UTF-8; of
    // its outcome, applied, rateLine, foreignText and rmbText are used below.
    const lanchou::converter::ClickOutcome out =
        lanchou::converter::ExchangeConverter::program().click(
            index, direction, text1_->text().toStdString(), text2_->text().toStdString());

    // The boxes are enabled and focused before the applied check, so picking a direction unlocks
    // its box even when the amount cannot be read.
    const bool fromRmb = direction == Direction::FromRmb;
    text1_->setEnabled(fromRmb);
    text2_->setEnabled(!fromRmb);
    (fromRmb ? text1_ : text2_)->setFocus();

    // An amount that is not a number in full changes nothing.
    if (!out.applied) return;
    // The rate label changes only when the outcome carries a line; otherwise the previous rate
    // stays, and adjustSize regrows the label to the new text.
    if (out.rateLine) {
        label2_->setText(u8(*out.rateLine));
        label2_->adjustSize();
    }
    // Only the opposite box is written, so the amount the user typed is left as it is.
    if (fromRmb)
        text2_->setText(u8(out.foreignText));
    else
        text1_->setText(u8(out.rmbText));
}

void hueilv::amountKeyPress(AmountBox* box, int code) {
    // '.', '/' and the digits go in; everything else is turned away with a hint.
    if (code >= 46 && code <= 57) return;
    box->discardKey();

    // From the caret or selection start to the end is highlighted while the hint shows, then the
    // whole text is selected so the next digit replaces the amount; with "123" and the caret after
    // "1", "23" is highlighted.
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    box->setSelection(start, box->text().size() - start);
    lanchou::shell::AppMessageBox::show(
        this, QStringLiteral("无需按其他按钮\r\n直接输入小键盘数字即可显示结果"),
        QStringLiteral("提示"), lanchou::shell::AppMessageBox::Buttons::Ok,
        lanchou::shell::AppMessageBox::Icon::Information);
    selectWholeText(box);
}

void hueilv::selectWholeText(AmountBox* box) { box->setSelection(0, box->text().size()); }

void hueilv::openHomePage() {
    // Maximised where the desktop lets the opener ask for it; the outcome is
    // not examined.
    lanchou::platform::ProgramLauncher::instance().open(
        QUrl(QString::fromUtf8(lanchou::shell::kHomePageUrl)),
        lanchou::platform::ProgramLauncher::Show::Maximized);
}

void hueilv::setCreditColour(const QColor& colour) {
    setTextColour(label4_, QPalette::WindowText, colour);
}

// Only the credit label and Frame1 are watched, and no event is consumed: everything goes on
// through QWidget::eventFilter.
bool hueilv::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label4_) {
        if (event->type() == QEvent::MouseMove) {
            setCreditColour(QColor(255, 0, 0));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The release must fall inside the label, so pressing on it and dragging off does not
            // open the page.
            if (mouse->button() == Qt::LeftButton &&
                label4_->rect().contains(mouse->position().toPoint()))
                openHomePage();
        }
    } else if (watched == frame1_ && event->type() == QEvent::MouseMove) {
        // Moves over the frame's controls reach the frame too; only its free
        // area brings the colour back.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // childAt returns null only over Frame1's free area, which restores the credit colour.
        if (!frame1_->childAt(mouse->position().toPoint()))
            setCreditColour(QApplication::palette().color(QPalette::ButtonText));
    }
    return QWidget::eventFilter(watched, event);
}

// The close is always accepted; Yes opens the home page and leaves the fujia window alone, while
// No closes the fujia window through the registry.
void hueilv::closeEvent(QCloseEvent* event) {
    const auto answer = lanchou::shell::AppMessageBox::show(
        this, QStringLiteral("访问软件作者主页 \r\n\r\n是否访问本软件作者主页选择后退出程序"),
        QStringLiteral("提示"), lanchou::shell::AppMessageBox::Buttons::YesNo,
        lanchou::shell::AppMessageBox::Icon::Exclamation);
    if (answer == lanchou::shell::AppMessageBox::Yes)
        openHomePage();
    else
        lanchou::shell::WindowRegistry::instance().close(lanchou::shell::WindowId::fujia);
    event->accept();
}

}  // namespace lanchou::converter
