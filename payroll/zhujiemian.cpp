#include "payroll/zhujiemian.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "export/WorkbookExport.h"
#include "payroll/PayrollCalculator.h"
#include "platform/Clock.h"
#include "shell/AppInfo.h"
#include "shell/AppMessageBox.h"
#include "shell/CaptionFrame.h"
#include "shell/FittingLabel.h"
#include "shell/NoTaskbarEntry.h"
#include "shell/ScreenFit.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WindowId.h"
#include "shell/WindowRegistry.h"

using lanchou::shell::twipsRect;

namespace lanchou::payroll {

namespace {

// How a label looks; the colours and fonts differ by group.
enum class LabelKind {
    Caption,     // entry captions and units: "宋体" 10.5 pt on white
    BigCaption,  // the four captions of the result frame: "宋体" 15 pt on white
    Result,      // light-grey result fields, default font
    MainResult,  // silver result fields, red "宋体" 10.5 pt bold
};

struct LabelPlace {
    int n;      // Labeln
    int frame;  // Framen that holds it
    int x, y, w, h;
    const char* caption;
    LabelKind kind;
};

struct EntryPlace {
    int n;  // Textn
    int frame;
    int x, y, w, h;
};

struct FramePlace {
    int n;
    int x, y, w, h;
    const char* caption;
};

struct ButtonPlace {
    int n;      // Commandn
    int frame;  // 0: on the window itself
    int x, y, w, h;
    const char* caption;
};

constexpr FramePlace kFrames[] = {
    {1, 120, 1680, 4215, 1695, "标准薪资"},        {2, 120, 3480, 4215, 4095, "津贴-奖金-加项"},
    {3, 4800, 1680, 4125, 1695, "加班-考勤-减项"}, {4, 4800, 3480, 4215, 4095, "考勤-减项"},
    {5, 120, 7680, 4215, 2295, "计算结果"},
};

constexpr auto C = LabelKind::Caption;
constexpr auto B = LabelKind::BigCaption;
constexpr auto R = LabelKind::Result;
constexpr auto M = LabelKind::MainResult;

// In reading order within each frame, so that assistive tools meet a caption
// before the value beside it.
constexpr LabelPlace kLabels[] = {
    {1, 1, 240, 360, 1215, 255, "基本薪资", C},
    {2, 1, 240, 840, 1215, 255, "应付房补", C},
    {3, 1, 240, 1320, 1335, 255, "考核岗位津贴", C},
    {4, 2, 240, 360, 1335, 255, "职务津贴", C},
    {5, 2, 240, 840, 1335, 255, "地区津贴", C},
    {6, 2, 240, 1320, 1335, 255, "岗位津贴", C},
    {7, 2, 240, 1800, 1335, 255, "外租津贴", C},
    {8, 2, 240, 2280, 1335, 255, "住宿津贴", C},
    {9, 2, 240, 2760, 1335, 255, "伙食津贴", C},
    {10, 2, 240, 3240, 1335, 255, "奖金", C},
    {11, 2, 240, 3720, 1335, 255, "补项", C},
    {12, 3, 240, 360, 1215, 255, "平时加班", C},
    {27, 3, 2880, 360, 135, 255, "H", C},
    {34, 3, 3120, 360, 855, 255, "", R},
    {13, 3, 240, 840, 1095, 255, "周六日加班", C},
    {28, 3, 2880, 840, 135, 255, "H", C},
    {35, 3, 3120, 840, 855, 255, "", R},
    {14, 3, 240, 1320, 1575, 255, "法定节假日加班", C},
    {29, 3, 2880, 1320, 135, 255, "H", C},
    {36, 3, 3120, 1320, 855, 255, "", R},
    {15, 4, 240, 360, 1335, 255, "旷工天数", C},
    {30, 4, 2880, 360, 255, 255, "天", C},
    {37, 4, 3240, 360, 735, 255, "", R},
    {16, 4, 240, 840, 1095, 255, "事假天数", C},
    {31, 4, 2880, 840, 255, 255, "天", C},
    {38, 4, 3240, 840, 735, 255, "", R},
    {17, 4, 240, 1320, 975, 255, "病假天数", C},
    {32, 4, 2880, 1320, 255, 255, "天", C},
    {39, 4, 3240, 1320, 735, 255, "", R},
    {18, 4, 240, 1800, 1335, 255, "迟到早退时数", C},
    {33, 4, 2880, 1800, 255, 255, "H", C},
    {40, 4, 3240, 1800, 735, 255, "", R},
    {19, 4, 240, 2280, 1095, 255, "住宿服务费", C},
    {20, 4, 240, 2760, 975, 255, "其他减项", C},
    {22, 4, 240, 3240, 1095, 255, "应付总额", C},
    {41, 4, 2040, 3120, 1695, 375, "", R},
    {21, 4, 240, 3720, 1335, 255, "实际工作天数", C},
    // U+E7AC is what GBK A7CE maps to; it pads the caption to five cells.
    {23, 5, 240, 360, 1575, 375, "社保\uE7AC代缴", B},
    {42, 5, 2040, 360, 1815, 375, "", M},
    {24, 5, 240, 840, 1575, 375, "住房公积金", B},
    {43, 5, 2040, 840, 1815, 375, "", M},
    {25, 5, 240, 1320, 1575, 375, "个人所得税", B},
    {44, 5, 2040, 1320, 1815, 375, "", M},
    {26, 5, 240, 1800, 1575, 375, "实发\uE7AC薪资", B},
    {45, 5, 2040, 1800, 1815, 375, "", M},
};

constexpr EntryPlace kEntries[] = {
    {1, 1, 2040, 240, 1935, 375},   {2, 1, 2040, 720, 1935, 375},   {3, 1, 2040, 1200, 1935, 390},
    {4, 2, 2040, 240, 1935, 375},   {5, 2, 2040, 720, 1935, 375},   {6, 2, 2040, 1200, 1935, 375},
    {7, 2, 2040, 1680, 1935, 375},  {8, 2, 2040, 2160, 1935, 375},  {9, 2, 2040, 2640, 1935, 375},
    {10, 2, 2040, 3120, 1935, 375}, {11, 2, 2040, 3600, 1935, 375}, {12, 3, 2040, 240, 735, 375},
    {13, 3, 2040, 720, 735, 375},   {14, 3, 2040, 1200, 735, 375},  {15, 4, 2040, 240, 735, 375},
    {16, 4, 2040, 720, 735, 375},   {17, 4, 2040, 1200, 735, 375},  {18, 4, 2040, 1680, 735, 375},
    {19, 4, 2040, 2160, 1935, 375}, {20, 4, 2040, 2640, 1935, 375}, {21, 4, 1680, 3720, 1215, 270},
};

constexpr ButtonPlace kButtons[] = {
    {1, 4, 3120, 3720, 855, 255, "修改"},      {2, 0, 4920, 7920, 1815, 495, "计算"},
    {3, 0, 7200, 7920, 1695, 495, "附加功能"}, {4, 0, 4920, 8640, 1815, 495, "保存数据"},
    {5, 0, 7200, 8640, 1695, 495, "关于"},     {6, 0, 4920, 9360, 1815, 495, "清除数据"},
    {7, 0, 7200, 9340, 1695, 495, "退出"},
};

// The order in which Command2 writes its results (Label43, Label34..Label42,
// Label44, Label45), as indexes into kResultFields.
constexpr std::size_t kResultWriteOrder[] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};

QString u8(const char* s) { return QString::fromUtf8(s); }

QFont songFont(double pointSize, bool bold) {
    // Asked for by name; Shell::setUp() maps "宋体" to an installed Song face.
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    // The one-glyph face draws U+E7AC in two captions as a blank.
    return lanchou::shell::Shell::withBlankFallback(f);
}

void paintBackground(QWidget* w, const QColor& background) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Names the entry to fix in words the user sees beside it.
QString cannotComputeText(const CalculationError& error) {
    QString caption;
    if (error.entry >= 1 && error.entry <= int(kInputFields.size()))
        caption = u8(kInputFields[error.entry - 1].caption);

    QString text = u8(error.message.c_str());
    if (text.isEmpty()) {
        using Kind = CalculationError::Kind;
        switch (error.kind) {
            case Kind::ZeroWorkingDays:
                text = QStringLiteral("“实际工作天数”为 0，无法算出每小时工资。");
                break;
            case Kind::EntryOutOfRange:
                text = QStringLiteral("有一栏的数字太大，超出了可以计算的范围。");
                break;
            case Kind::ResultOutOfRange:
                text = QStringLiteral("计算结果超出了可以计算的范围。");
                break;
        }
    }
    if (!caption.isEmpty() && !text.contains(caption))
        text += QStringLiteral("\n请修改“%1”一栏后再计算。").arg(caption);
    else if (caption.isEmpty() && !text.contains(QStringLiteral("请")))
        text += QStringLiteral("\n请检查填写的数字后再计算。");
    // One sentence a line, so that the box never wraps inside a word.
    text.replace(QStringLiteral("。"), QStringLiteral("。\n"));
    text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return text.trimmed();
}

}  // namespace

zhujiemian::zhujiemian(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("zhujiemian"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(shell::Shell::icon());
    // No border, no title bar, no task-bar entry; only Exit ends the program.
    // An ordinary window, not a tool window, so that the windows it opens
    // are not kept beneath it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    shell::NoTaskbarEntry::apply(this);
    setFixedSize(shell::twipsSize(9210, 10680));

    createControls();
    Form_Load();
    shell::ScreenFit::apply(this);
}

void zhujiemian::createControls() {
    for (const FramePlace& f : kFrames) {
        auto* frame = new lanchou::shell::CaptionFrame(QString(), this);
        frame->setObjectName(QStringLiteral("Frame%1").arg(f.n));
        frame->setGeometry(shell::twipsRect(f.x, f.y, f.w, f.h));
        frames_[f.n] = frame;
    }

    // Each frame's controls in reading order: caption, entry, unit, result.
    auto addEntry = [this](const EntryPlace& e) {
        auto* edit = new QLineEdit(frames_[e.frame]);
        edit->setObjectName(QStringLiteral("Text%1").arg(e.n));
        edit->setGeometry(shell::twipsRect(e.x, e.y, e.w, e.h));
        texts_[e.n] = edit;
    };
    auto addButton = [this](const ButtonPlace& b) {
        QWidget* owner = b.frame ? static_cast<QWidget*>(frames_[b.frame]) : this;
        auto* button = new QPushButton(u8(b.caption), owner);
        button->setObjectName(QStringLiteral("Command%1").arg(b.n));
        button->setGeometry(shell::twipsRect(b.x, b.y, b.w, b.h));
        commands_[b.n] = button;
    };

    for (const LabelPlace& l : kLabels) {
        // Results and units must never lose characters at their right edge.
        const bool fitted = l.kind == LabelKind::Result || l.kind == LabelKind::MainResult ||
                            (l.n >= 27 && l.n <= 33);
        QLabel* label = fitted ? new lanchou::shell::FittingLabel(u8(l.caption), frames_[l.frame])
                               : new QLabel(u8(l.caption), frames_[l.frame]);
        // A unit keeps the height of the captions beside it.
        if (fitted && l.kind == LabelKind::Caption)
            static_cast<lanchou::shell::FittingLabel*>(label)->setFit(
                lanchou::shell::FittingLabel::Fit::CondenseFirst);
        label->setObjectName(QStringLiteral("Label%1").arg(l.n));
        label->setGeometry(shell::twipsRect(l.x, l.y, l.w, l.h));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        labels_[l.n] = label;
        if (l.n <= 21) addEntry(kEntries[l.n - 1]);
        if (l.n == 21) addButton(kButtons[0]);
    }
    for (const ButtonPlace& b : kButtons)
        if (b.frame == 0) addButton(b);

    // Entry fields are named by their captions; result fields are described
    // by the caption of their row.
    for (int n = 1; n <= 21; ++n) labels_[n]->setBuddy(texts_[n]);
    for (const auto& field : kResultFields)
        labels_[field.control]->setAccessibleDescription(u8(field.caption));

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(shell::twipsRect(840, 360, 7350, 1200));
    image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    statusBar1_ = new QStatusBar(this);
    statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar1_->setSizeGripEnabled(false);
    statusBar1_->setGeometry(shell::twipsRect(0, 10305, 9210, 375));
    paintBackground(statusBar1_, QApplication::palette().color(QPalette::Window));
    const QString credit = QStringLiteral("制作：%1  交流群：%2")
                               .arg(u8(shell::kHomePageHost), u8(shell::kChatGroupNumber));
    const QString panelTexts[] = {QStringLiteral("*欢迎使用岚筹*"), credit, QString()};
    const int panelWidths[] = {1800, 0, 2400};  // 0: takes the rest of the bar
    for (int i = 1; i <= 3; ++i) {
        auto* panel = new QLabel(panelTexts[i - 1]);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        if (panelWidths[i - 1]) {
            panel->setFixedWidth(shell::twips(panelWidths[i - 1]));
        } else {
            // The credit gives way rather than push the clock off the bar.
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        statusBar1_->addWidget(panel, panelWidths[i - 1] ? 0 : 1);
        panels_[i] = panel;
    }

    // The clock's panel has a fixed width; a desktop font too wide for it is
    // stepped down until the widest clock text fits.
    QFont barFont = statusBar1_->font();
    const QString widest = QStringLiteral("2888年08月28日  28:28:28");
    const int room = panels_[3]->contentsRect().width() - 4;
    while (barFont.pointSizeF() > 6 && QFontMetrics(barFont).horizontalAdvance(widest) > room)
        barFont.setPointSizeF(barFont.pointSizeF() - 0.5);
    statusBar1_->setFont(barFont);

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(60);
    connect(timer1_, &QTimer::timeout, this, &zhujiemian::Timer1_Timer);

    // Focus: Text1..Text21, then Command1..Command7, and round again.
    QWidget* previous = texts_[1];
    for (int n = 2; n <= 21; ++n) setTabOrder(previous, texts_[n]), previous = texts_[n];
    for (int n = 1; n <= 7; ++n) setTabOrder(previous, commands_[n]), previous = commands_[n];
    texts_[1]->setFocus();

    texts_[21]->setText(QStringLiteral("21.75"));
    texts_[21]->setReadOnly(true);

    connect(commands_[1], &QPushButton::clicked, this, &zhujiemian::Command1_Click);
    connect(commands_[2], &QPushButton::clicked, this, &zhujiemian::Command2_Click);
    connect(commands_[3], &QPushButton::clicked, this, &zhujiemian::Command3_Click);
    connect(commands_[4], &QPushButton::clicked, this, &zhujiemian::Command4_Click);
    connect(commands_[5], &QPushButton::clicked, this, &zhujiemian::Command5_Click);
    connect(commands_[6], &QPushButton::clicked, this, &zhujiemian::Command6_Click);
    connect(commands_[7], &QPushButton::clicked, this, &zhujiemian::Command7_Click);
}

void zhujiemian::Form_Load() {
    paintBackground(this, Qt::white);

    for (const LabelPlace& l : kLabels) {
        QLabel* label = labels_[l.n];
        switch (l.kind) {
            case LabelKind::Caption:
                label->setFont(songFont(10.5, false));
                paintBackground(label, Qt::white);
                break;
            case LabelKind::BigCaption:
                label->setFont(songFont(15, false));
                paintBackground(label, Qt::white);
                break;
            case LabelKind::Result:
                paintBackground(label, QColor(0xE0, 0xE0, 0xE0));
                break;
            case LabelKind::MainResult: {
                label->setFont(songFont(10.5, true));
                paintBackground(label, QColor(0xC0, 0xC0, 0xC0));
                QPalette p = label->palette();
                p.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
                label->setPalette(p);
                break;
            }
        }
    }

    loadBanner();

    for (const FramePlace& f : kFrames) {
        frames_[f.n]->setTitle(u8(f.caption));
        paintBackground(frames_[f.n], Qt::white);
    }

    timer1_->start();
}

void zhujiemian::loadBanner() {
    // The file is a picture whatever its extension says; a missing or broken
    // one leaves the area empty.
    QImageReader reader(QDir(shell::Shell::programFolder()).filePath(shell::kBannerPictureFile));
    reader.setDecideFormatFromContent(true);
    const QImage banner = reader.read();
    if (!banner.isNull()) image1_->setPixmap(QPixmap::fromImage(banner));
    image1_->setGeometry(shell::twipsRect(840, 360, 7350, 1200));
}

QString zhujiemian::clockText(const QDateTime& when) {
    // One reading of the clock for both halves, so the date and time agree
    // at midnight.
    return when.toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("  ") +
           when.toString(QStringLiteral("HH:mm:ss"));
}

void zhujiemian::Timer1_Timer() {
    const QString text = clockText(platform::Clock::instance().now());
    // Most ticks find the same second; leaving the label alone spares a repaint.
    if (panels_[3]->text() != text) panels_[3]->setText(text);
}

void zhujiemian::closeEvent(QCloseEvent* event) {
    // Only Exit ends the program. A close request from the window system
    // (Alt+F4) would throw away every figure typed and leave the other
    // windows running without their main window.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void zhujiemian::Command1_Click() { texts_[21]->setReadOnly(false); }

void zhujiemian::Command2_Click() {
    PayrollInputs inputs;
    for (const auto& field : kInputFields)
        inputs.*field.member = texts_[field.control]->text().toStdString();

    const PayrollOutcome outcome = CalculatePayroll(inputs);
    if (!outcome.ok()) {
        // Nothing is written and the lock stays as it is, so a working-day
        // count that was just unlocked can be put right at once.
        shell::AppMessageBox::show(this, cannotComputeText(*outcome.error), QString(),
                                   shell::AppMessageBox::Buttons::Ok,
                                   shell::AppMessageBox::Icon::Exclamation);
        const int entry = outcome.error->entry;
        if (entry >= 1 && entry <= 21) {
            texts_[entry]->setFocus();
            texts_[entry]->selectAll();
        }
        return;
    }

    for (std::size_t i : kResultWriteOrder) {
        const auto& field = kResultFields[i];
        labels_[field.control]->setText(QString::fromStdString(outcome.results.*field.member));
    }
    texts_[21]->setReadOnly(true);
}

void zhujiemian::Command3_Click() {
    shell::WindowRegistry::instance().show(shell::WindowId::fujia);
}

exporting::PayrollSnapshot zhujiemian::snapshot() const {
    exporting::PayrollSnapshot shown;
    for (int n = 1; n <= 20; ++n)
        shown.entries[std::size_t(n - 1)] = texts_[n]->text().toStdString();
    for (int n = 34; n <= 45; ++n)
        shown.results[std::size_t(n - 34)] = labels_[n]->text().toStdString();
    return shown;
}

void zhujiemian::Command4_Click() { exporting::WorkbookExport::saveClicked(this, snapshot()); }

void zhujiemian::Command5_Click() {
    shell::WindowRegistry::instance().show(shell::WindowId::frmAbout);
}

void zhujiemian::Command6_Click() {
    for (int n = 1; n <= 20; ++n) texts_[n]->clear();
    for (int n = 34; n <= 45; ++n) labels_[n]->clear();
}

void zhujiemian::Command7_Click() {
    // Queued so that the windows go once this click has been delivered,
    // not while the button that was clicked is still on the stack.
    QMetaObject::invokeMethod(
        qApp, [] { shell::WindowRegistry::instance().endProgram(); }, Qt::QueuedConnection);
}

}  // namespace lanchou::payroll
