#pragma once
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The window test classes, each run by name: `tessaland_gui_tests ClassName`.
struct GuiTestClass {
    const char* name;
    std::function<std::unique_ptr<QObject>()> create;
};
std::vector<GuiTestClass>& GuiTestClasses();

/// Registers a test class at start-up.
struct RegisterGuiTest {
    RegisterGuiTest(const char* name, std::function<std::unique_ptr<QObject>()> create);
};

#define TESSALAND_GUI_TEST(Class)                                                                            \
    static const RegisterGuiTest kRegister##Class(#Class, [] { return std::make_unique<Class>(); })

class QFileDialog;

/// Answers the next open-file dialog: look (when given) sees it, then it is given path, or cancelled
/// when path is empty.
void AnswerFileChooser(const std::string& path, std::function<void(QFileDialog*)> look = {});

/// Runs action on the next modal dialog that opens (a message box, a chooser), from inside its loop.
void WhenModalOpens(std::function<void(QWidget*)> action);
