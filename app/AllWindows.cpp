#include "app/AllWindows.h"

#include "app/WindowRegistry.h"
#include "converter/hueilv.h"
#include "payroll/zhujiemian.h"
#include "startup/frmAbout.h"
#include "startup/fujia.h"
#include "startup/gengxinggonggao.h"
#include "startup/huanying.h"

namespace lanchou {

void registerAllWindows() {
    auto& r = WindowRegistry::instance();
    r.setFactory(WindowId::huanying, [] { return new huanying; });
    r.setFactory(WindowId::zhujiemian, [] { return new zhujiemian; });
    r.setFactory(WindowId::gengxinggonggao, [] { return new gengxinggonggao; });
    r.setFactory(WindowId::fujia, [] { return new fujia; });
    r.setFactory(WindowId::hueilv, [] { return new hueilv; });
    r.setFactory(WindowId::frmAbout, [] { return new frmAbout; });
}

}  // namespace lanchou
