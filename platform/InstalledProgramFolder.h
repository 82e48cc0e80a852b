#pragma once

#include <QCoreApplication>

#include "platform/ProgramFolder.h"

namespace lanchou::platform {

// The folder that holds the program file: everything is installed beside it.
class InstalledProgramFolder : public ProgramFolder {
public:
    QString files() const override { return QCoreApplication::applicationDirPath(); }
    QString plugins() const override { return QCoreApplication::applicationDirPath(); }
};

}  // namespace lanchou::platform
