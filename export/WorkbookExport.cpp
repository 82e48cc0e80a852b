#include "export/WorkbookExport.h"

namespace lanchou {

void WorkbookExport::saveClicked(QWidget*) {}

}  // namespace lanchou
