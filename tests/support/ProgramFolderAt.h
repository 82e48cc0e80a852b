#pragma once

#include <QCoreApplication>
#include <QString>
#include <utility>

#include "platform/ProgramFolder.h"

// The program's files and plug-ins in folders a test chose; an empty one
// stays the test program's own folder. Installed for as long as it lives.
class ProgramFolderAt : public lanchou::platform::ProgramFolder {
public:
    explicit ProgramFolderAt(QString filesFolder, QString pluginFolder = QString())
        : files_(std::move(filesFolder)),
          plugins_(std::move(pluginFolder)),
          previous_(&instance()) {
        setInstance(this);
    }
    ~ProgramFolderAt() override { setInstance(previous_); }
    ProgramFolderAt(const ProgramFolderAt&) = delete;
    ProgramFolderAt& operator=(const ProgramFolderAt&) = delete;

    QString files() const override { return orOwn(files_); }
    QString plugins() const override { return orOwn(plugins_); }

    void setFiles(const QString& folder) { files_ = folder; }
    void setPlugins(const QString& folder) { plugins_ = folder; }

private:
    static QString orOwn(const QString& folder) {
        return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    }

    QString files_;
    QString plugins_;
    ProgramFolder* previous_;
};
