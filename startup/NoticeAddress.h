#pragma once

#include <QString>
#include <QUrl>

#include "shell/AppInfo.h"

namespace lanchou::startup::NoticeAddress {

// The notice on our site: the stored address, always over https.
inline QUrl remote() {
    // The address is kept without a scheme; it is only ever fetched over TLS.
    return QUrl(QStringLiteral("https://") + QString::fromUtf8(shell::kUpdateNoticeAddress));
}

// The notice bundled with the program.
inline QUrl local() { return QUrl(QStringLiteral("qrc:/lanchou/notice/gonggao.html")); }

}  // namespace lanchou::startup::NoticeAddress
