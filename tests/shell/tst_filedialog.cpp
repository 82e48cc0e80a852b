/*
 * Drives the program's save dialog to the end by script, then checks that the private home
 * directory is still empty. A zero-delay timer fires once the modal dialog's event loop is
 * running, while the test is blocked in getSaveFileName. The timer finds the dialog, records
 * whether it is Qt's own widget dialog, picks a name in a temporary folder and accepts it.
 */
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "PrivateHome.h"
#include "shell/FileDialog.h"

// The program keeps no files of its own: saving through the real dialog
// leaves nothing behind in the user's home (Qt's dialog would keep its
// history in ~/.config/QtProject.conf).
class tst_filedialog : public QObject {
    Q_OBJECT

public:
    explicit tst_filedialog(const PrivateHome& home) : home_(home) {}

private:
    const PrivateHome& home_;

private slots:
    void savingWritesNothingIntoTheHome() {
        QTemporaryDir target;
        const QString chosen = target.filePath(QStringLiteral("工资.xls"));
        bool ownDialog = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
            dialog->setDirectory(target.path());
            // The name is chosen without an extension, so the ".xls" that the comparison expects
            // is added by the save call, not by the selection.
            dialog->selectFile(QStringLiteral("工资"));
            // accept is called through the meta-object by name, which closes the modal dialog and
            // lets getSaveFileName return.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const QString path = lanchou::shell::FileDialog::getSaveFileName(
            nullptr, QStringLiteral("保存"), QStringLiteral("Excel Files (*.xls)"),
            QStringLiteral("xls"));
        QCOMPARE(path, chosen);
        QVERIFY(ownDialog);
        // Lets posted events run, so anything written as the dialog closes has happened before the
        // home is listed.
        QCoreApplication::processEvents();
        QCOMPARE(home_.entries(), QStringList());
    }
};

LANCHOU_TEST_MAIN_WITH_PRIVATE_HOME(tst_filedialog)
#include "tst_filedialog.moc"
