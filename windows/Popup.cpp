/*
 * Builds a window from records: each becomes a row below the one before, and the finished stack is
 * then centred and the opening animation started. While rows are added init_y is the next row's
 * top; afterwards it is the height of the stack. A pressed button row calls DoButtonHandle, which
 * starts the closing animation, and its completion hook WindowsOut passes the name on to the page.
 */
#include "windows/Popup.h"

#include "core/utils/CoordinateSystem.h"
#include "engine/Log.h"
#include "windows/PopupRows.h"

#include <cmath>

namespace windows {

using Corvel::Core::Utils::CoordinateSystem;
using Corvel::Core::Utils::paramTable;
using Corvel::Core::Utils::ParamTable;
using Corvel::Core::Utils::setParam;

namespace {
constexpr std::int32_t ImageRow = 4;

template <class Row> PopupRow* instantiate(const engine::Template<Row>& link, engine::World& world) {
    return link ? &link.instantiate(world) : nullptr;
}
} // namespace

Popup::Popup() = default;

void Popup::Init(const std::vector<poppara>& popAry) {
    coverVisibleArea();
    for (const auto& record : popAry) {
        addRow(record);
    }
    centreStack();
    // Must come before Init, which builds the opening tween at once.
    setEasetype(EaseType::easeOutBack);
    // The 0 is not the resulting id: it only asks takeId for some free ordinary one.
    WindowsBase::Init(0, {});
}

// Catches every press over the page while the popup is open.
void Popup::coverVisibleArea() {
    setInteractiveRect(
        {0, 0, CoordinateSystem::Flash_Clip_width / 100, CoordinateSystem::Flash_Clip_height / 100});
}

PopupRow* Popup::makeRow(std::int32_t type) {
    switch (type) {
    case 0:
        return instantiate(wintop_link, world());
    case 1:
        return instantiate(wintopMess_link, world());
    case 2:
        return instantiate(wincenterbutton_link, world());
    case 3:
        return instantiate(winButtomButton_link, world());
    case ImageRow:
        return instantiate(winImageload_link, world());
    default:
        return nullptr;
    }
}

void Popup::addRow(const poppara& record) {
    PopupRow* row = makeRow(record.type);
    // An unknown kind or an unset template adds nothing and leaves init_y alone, so no gap
    // appears.
    if (!row) {
        return;
    }
    addChild(row);
    float rowY = init_y;
    if (record.type == ImageRow && parent()) {
        rowY += parent()->y();
    }
    row->setY(rowY);
    // Title, message and centre button (42, 40 and 35 high) start at 0, 42 and 82 and leave init_y
    // at 117.
    init_y += row->rowHeight;

    ParamTable para = paramTable({{"title_id", record.title_id}});
    if (record.type != 0 && record.type != ImageRow) {
        setParam(para, "ButtonName", record.ButtonName);
    }
    if (auto* button = dynamic_cast<PopupButtonRow*>(row)) {
        button->Popup_Root = this;
    }
    row->init(para);
    ObjAry.emplace_back(row);
}

void Popup::centreStack() {
    // A stack 117 high moves up 59, as 58.5 is rounded up; a width of 220 moves it 110 left.
    const float up = std::ceil(init_y / 2);
    const float left = static_cast<float>(window_width) / 2;
    for (auto& ref : ObjAry) {
        if (auto* row = ref.get()) {
            row->SetFlashPostion(row->x() - left, row->y() - up);
        }
    }
}

void Popup::DoButtonHandle(const std::string& Name) {
    setEasetype(EaseType::easeInBack);
    HideWindow(Name);
}

// Only reports the name; unlike Tip, the popup does not dispose itself here.
void Popup::WindowsOut(const std::string& Type) {
    auto* page = rootObject();
    if (!page || !page->call("PopUpCloseHandle", Type)) {
        engine::Log::write("Popup: no page answers PopUpCloseHandle");
    }
}

void Popup::Dispose() {
    if (deleted()) {
        return;
    }
    for (auto& ref : ObjAry) {
        if (auto* row = ref.get()) {
            row->Dispose();
        }
    }
    ObjAry.clear();
    WindowsBase::Dispose();
}

} // namespace windows
