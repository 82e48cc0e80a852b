/*
 * Gives the shared window registry one factory per window id, each a lambda that builds a new
 * instance of that window on demand; main runs it once, after the shell is set up and before the
 * splash is shown.
 */
#include "app/AllWindows.h"

#include "converter/hueilv.h"
#include "payroll/zhujiemian.h"
#include "shell/WindowRegistry.h"
#include "startup/frmAbout.h"
#include "startup/fujia.h"
#include "startup/gengxinggonggao.h"
#include "startup/huanying.h"

namespace lanchou::app {

void registerAllWindows() {
    auto& r = shell::WindowRegistry::instance();
    r.setFactory(shell::WindowId::huanying, [] { return new startup::huanying; });
    r.setFactory(shell::WindowId::zhujiemian, [] { return new payroll::zhujiemian; });
    r.setFactory(shell::WindowId::gengxinggonggao, [] { return new startup::gengxinggonggao; });
    r.setFactory(shell::WindowId::fujia, [] { return new startup::fujia; });
    r.setFactory(shell::WindowId::hueilv, [] { return new converter::hueilv; });
    r.setFactory(shell::WindowId::frmAbout, [] { return new startup::frmAbout; });
}

}  // namespace lanchou::app
