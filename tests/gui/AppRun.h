#pragma once
// The whole application run as a user runs it, for window tests.
#include "AppInstallation.h"
#include "app/MainApp.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

/// Runs the application; once its window is up, runs use on it and closes it by the close box. Every
/// message box on the way, before the window or in it, is recorded and closed.
struct Run {
    Run(Installation& installation, const std::function<void(MainWindow&)>& use) {
        MainApp app(installation.executable, installation.configFolder);
        QTimer watch;
        watch.setInterval(10);
        bool used = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes.push_back(box->text().toStdString());
                box->accept();
            } else if (!used && modal && modal == app.Window()) {
                // Run from a timer of its own, so this one goes on closing boxes meanwhile.
                used = true;
                QTimer::singleShot(0, [&] {
                    use(*app.Window());
                    app.Window()->close();
                });
            }
        });
        watch.start();
        app.Run("");
    }
    std::vector<std::string> boxes;
};
