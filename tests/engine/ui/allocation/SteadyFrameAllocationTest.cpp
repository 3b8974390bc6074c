// Per-frame UI work must not allocate once the screen is steady. Heap allocations are counted
// by replacing operator new, which is why this is a test binary of its own.
#include "tests/engine/ui/UiTestScene.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

// Heap allocations made while `work` runs.
template <class F>
long AllocationsDuring(F&& work) {
    g_allocations = 0;
    g_counting = true;
    work();
    g_counting = false;
    return g_allocations.load();
}
} // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace Engine;

class SteadyFrameAllocationTest : public UiScene {};

TEST_F(SteadyFrameAllocationTest, DrawListOfASteadyScreenAllocatesNothing) {
    // Two batches on the main canvas (one overriding sorting), and a second root canvas.
    Box("A", {0, 0, 10, 10});
    auto* overlay = CreateUiObject("Overlay", canvasObject);
    overlay->AddComponent<Canvas>()->SetOverrideSorting(true);
    Box("Popup", {0, 0, 10, 10}, overlay);
    CreateUiObject("Other")->AddComponent<Canvas>();
    std::vector<UiDrawEntry> entries;
    Canvas::CollectDrawList(entries); // the storage grows once
    EXPECT_EQ(AllocationsDuring([&] { Canvas::CollectDrawList(entries); }), 0);
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(SteadyFrameAllocationTest, SelectableUnderCanvasGroupsChecksItselfWithoutAllocating) {
    auto* screen = CreateUiObject("Screen", canvasObject);
    screen->AddComponent<CanvasGroup>();
    auto* panel = CreateUiObject("Panel", screen);
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Button* button = MakeButton("Play", {0, 0, 100, 40}, panel);
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 10; ++i)
                      button->Update(); // what every frame does for every selectable
                  EXPECT_TRUE(button->IsInteractable());
              }),
              0);
    panel->GetComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable()) << "a changed group still shows";
}
