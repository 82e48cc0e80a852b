#pragma once

#include <QWidget>
#include <array>

#include "converter/ExchangeConverter.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace lanchou::converter {

class AmountBox;

// The currency converter. Option buttons are named "Option1_<index>".
class hueilv : public QWidget {
    Q_OBJECT

public:
    explicit hueilv(QWidget* parent = nullptr);

    // The handler of all ten option buttons; runs on every click by the user,
    // also on the button that is already selected.
    void Option1_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;  // QueryUnload
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void amountKeyPress(AmountBox* box, int code);
    void selectWholeText(AmountBox* box);
    void openHomePage();
    void setCreditColour(const QColor& colour);
    lanchou::converter::Direction selectedDirection() const;

    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    std::array<QRadioButton*, 10> option1_{};
    QButtonGroup* currencies_ = nullptr;
    QButtonGroup* directions_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label5_ = nullptr;
    AmountBox* text1_ = nullptr;
    AmountBox* text2_ = nullptr;
};

}  // namespace lanchou::converter
