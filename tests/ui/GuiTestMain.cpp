// Runs one window test class by name on the offscreen platform that ctest sets.
#include "GuiTestMain.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <iostream>

// Registration runs during static initialisation, whose order across source files is not fixed. A
// static inside the function exists from the first call, whoever makes it.
std::vector<GuiTestClass>& GuiTestClasses() {
    static std::vector<GuiTestClass> classes;
    return classes;
}

RegisterGuiTest::RegisterGuiTest(const char* name, std::function<std::unique_ptr<QObject>()> create) {
    GuiTestClasses().push_back({name, std::move(create)});
}

// Call this before opening the dialog: exec blocks its caller, but the timer still fires inside
// the dialog's own event loop.
void WhenModalOpens(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before action runs, since action may start another event loop in which the
            // timer would fire again.
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

void AnswerFileChooser(const std::string& path, std::function<void(QFileDialog*)> look) {
    WhenModalOpens([path, look](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        QVERIFY(chooser);
        if (look)
            look(chooser);
        if (path.empty()) {
            chooser->reject();
            return;
        }
        chooser->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path));
        // accept is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // the chooser's version.
        static_cast<QDialog*>(chooser)->accept();
    });
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: tessaland_gui_tests CLASS [Qt Test options]\n";
        return 2;
    }
    for (const GuiTestClass& testClass : GuiTestClasses()) {
        if (std::strcmp(testClass.name, argv[1]) != 0)
            continue;
        std::unique_ptr<QObject> test = testClass.create();
        // Qt Test must not see the class name as an option: "tests Class -v2" is passed on as
        // "tests -v2".
        std::vector<char*> arguments{argv[0]};
        for (int i = 2; i < argc; ++i)
            arguments.push_back(argv[i]);
        return QTest::qExec(test.get(), int(arguments.size()), arguments.data());
    }
    std::cerr << "no test class " << argv[1] << '\n';
    return 2;
}
