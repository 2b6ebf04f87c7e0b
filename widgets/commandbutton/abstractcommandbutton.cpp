#include "widgets/commandbutton/abstractcommandbutton.h"

namespace kiv {
namespace lorb {
namespace gui {

AbstractCommandButton::AbstractCommandButton(QWidget *parent) : QToolButton(parent) {}

AbstractCommandButton::~AbstractCommandButton() = default;

} // namespace gui
} // namespace lorb
} // namespace kiv
