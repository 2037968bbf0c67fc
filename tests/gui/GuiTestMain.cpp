// Runs one window test class by name on the offscreen platform that ctest sets.
#include "GuiTestMain.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <iostream>

std::vector<GuiTestClass>& GuiTestClasses() {
    static std::vector<GuiTestClass> classes;
    return classes;
}

RegisterGuiTest::RegisterGuiTest(const char* name, std::function<std::unique_ptr<QObject>()> create) {
    GuiTestClasses().push_back({name, std::move(create)});
}

namespace {

struct Awaited {
    QTimer* timer;
    std::string what;
};
std::vector<Awaited>& AwaitedMoments() {
    static std::vector<Awaited> awaited;
    return awaited;
}

void Forget(QTimer* timer) {
    auto& awaited = AwaitedMoments();
    std::erase_if(awaited, [timer](const Awaited& a) { return a.timer == timer; });
    timer->stop();
    timer->deleteLater();
}

void Await(int intervalMs, std::function<bool()> when, std::function<void()> action, std::string what) {
    auto* timer = new QTimer;
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, [timer, when = std::move(when), action = std::move(action)] {
        if (!when())
            return;
        Forget(timer);
        action();
    });
    AwaitedMoments().push_back({timer, std::move(what)});
    timer->start();
}

} // namespace

void AtPump(std::function<bool()> when, std::function<void()> action, std::string what) {
    // A zero interval: looked at on every pass through the event loop, however quickly it comes.
    Await(0, std::move(when), std::move(action), std::move(what));
}

void WhenModalOpens(std::function<void(QWidget*)> action) {
    // The next one: a main window that runs modally already is not it.
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    // A dialog waits for its answer: looking every 10 ms is soon enough, and leaves the processor alone.
    Await(
        10,
        [before] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal != before;
        },
        [action = std::move(action)] { action(QApplication::activeModalWidget()); }, "a modal dialog");
}

void GuiTest::cleanup() {
    std::string missed;
    while (!AwaitedMoments().empty()) {
        const Awaited awaited = AwaitedMoments().front();
        missed += (missed.empty() ? "" : ", ") + awaited.what;
        Forget(awaited.timer);
    }
    if (!missed.empty())
        QTest::qFail(("the test ended before this came: " + missed).c_str(), __FILE__, __LINE__);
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
        static_cast<QDialog*>(chooser)->accept();
    });
}

int main(int argc, char** argv) {
    // The offscreen platform draws with the fonts of one folder: on Windows, the system's.
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR") && qEnvironmentVariableIsSet("WINDIR"))
        qputenv("QT_QPA_FONTDIR", qgetenv("WINDIR") + "/Fonts");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: tessaland_gui_tests CLASS [--except FUNCTION,...] [Qt Test options]\n";
        return 2;
    }
    for (const GuiTestClass& testClass : GuiTestClasses()) {
        if (std::strcmp(testClass.name, argv[1]) != 0)
            continue;
        std::unique_ptr<QObject> test = testClass.create();
        std::vector<char*> arguments{argv[0]};
        int next = 2;
        // --except: every test function of the class but these (Qt Test runs the functions named).
        std::vector<QByteArray> chosen;
        if (argc > 3 && std::strcmp(argv[2], "--except") == 0) {
            const QList<QByteArray> left = QByteArray(argv[3]).split(',');
            const QMetaObject* meta = test->metaObject();
            for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
                const QMetaMethod method = meta->method(m);
                if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private &&
                    method.parameterCount() == 0 && !left.contains(method.name()) &&
                    !method.name().startsWith("init") && !method.name().startsWith("cleanup") &&
                    !method.name().endsWith("_data")) // a function's data come with it
                    chosen.push_back(method.name());
            }
            next = 4;
        }
        for (QByteArray& function : chosen)
            arguments.push_back(function.data());
        for (int i = next; i < argc; ++i)
            arguments.push_back(argv[i]);
        return QTest::qExec(test.get(), int(arguments.size()), arguments.data());
    }
    std::cerr << "no test class " << argv[1] << '\n';
    return 2;
}
