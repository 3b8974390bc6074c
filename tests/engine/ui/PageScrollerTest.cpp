/*
 * Drives a page scroller with drags, taps and direct page changes, and watches the content's
 * position and the reported pages. At rest the content sits at minus the page number times the
 * page width, so page 1 is at -500. The page changes as soon as a drag is released or a page is
 * requested, while the content may still be easing towards it. Tests therefore let frames run
 * before they check where it comes to rest.
 */
#include "UiTestScene.h"

using namespace Engine;

// A 500-unit-wide viewport at x = 20 with three pages; page 1 holds a button.
class PageScrollerTest : public UiScene {
protected:
    // The pages exist before the content is handed over, and the subscription comes last, so
    // nothing in this setup can end up in the list of changes. With page 1 shown, the button
    // covers x 70..470 and y 150..250 on screen.
    PageScrollerTest() {
        viewport = Box("Viewport", {20, 100, 500, 600});
        scroller = viewport->GetGameObject().AddComponent<PageScroller>();
        content = CreateUiObject("Content", &viewport->GetGameObject());
        for (int i = 0; i < 3; ++i) {
            auto* page = CreateUiObject("Page " + std::to_string(i), content);
            page->AddComponent<Image>();
        }
        button = MakeButton("Claim", {50, 50, 400, 100}, content->Child(1));
        scroller->SetContent(content);
        sub = scroller->OnPageChanged().Subscribe([this](int page) { changes.push_back(page); });
    }
    float ContentX() const { return RectTransformOf(*content).AnchoredPosition().x; }
    // Slightly longer than the quarter second a snap takes.
    void Settle() { driver.RunSeconds(0.3); }

    Image* viewport = nullptr;
    PageScroller* scroller = nullptr;
    GameObject* content = nullptr;
    Button* button = nullptr;
    std::vector<int> changes;
    // Declared after the list its callback writes to, so it is destroyed before that list.
    Subscription sub;
};

TEST_F(PageScrollerTest, PagesSitSideBySideOneViewportWide) {
    EXPECT_EQ(scroller->PageCount(), 3);
    EXPECT_FLOAT_EQ(scroller->PageWidth(), 500);
    for (int i = 0; i < 3; ++i)
        ExpectRect(RectTransformOf(*content->Child(static_cast<std::size_t>(i))).WorldRect(),
                   {20.0f + 500.0f * static_cast<float>(i), 100, 500, 600}, "page " + std::to_string(i));
    // Without animation the page is in place at once, with no frame needed.
    scroller->GoToPage(2, false);
    ExpectRect(RectTransformOf(*content->Child(2)).WorldRect(), {20, 100, 500, 600}, "page 2 shown");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_THROW(scroller->GoToPage(3), std::invalid_argument);
    EXPECT_THROW(scroller->GoToPage(-1), std::invalid_argument);
    // Neither the scroller's own object nor the canvas object is accepted as content.
    EXPECT_THROW(scroller->SetContent(&viewport->GetGameObject()), std::invalid_argument);
    EXPECT_THROW(scroller->SetContent(canvasObject), std::invalid_argument);
}

TEST_F(PageScrollerTest, DragPastHalfAPageSnapsToTheNextOneAndReportsItOnce) {
    Drag({400, 400}, {130, 400}); // 270 of 500
    EXPECT_EQ(scroller->CurrentPage(), 1);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(ContentX(), -270) << "released where the pointer left it";
    driver.RunSeconds(0.1);
    EXPECT_LT(ContentX(), -270);
    EXPECT_GT(ContentX(), -500) << "still easing";
    Settle();
    EXPECT_FLOAT_EQ(ContentX(), -500);
    EXPECT_EQ(changes, (std::vector<int>{1}));

    // Moves the content from -500 to -230, again 270 and so more than half a page away from page
    // 1.
    Drag({130, 400}, {400, 400}); // back again
    Settle();
    EXPECT_EQ(scroller->CurrentPage(), 0);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

TEST_F(PageScrollerTest, LessThanHalfAPageSnapsBackWithoutAnEvent) {
    struct Case {
        const char* name;
        float from, to;
    };
    // Half a page is 250 units. The moves are 230 to the left, 350 to the right where no page
    // exists, and exactly 250, which is not yet enough. Each row needs the content back at 0 from
    // the one before.
    for (const Case c : {Case{"left, under half", 400, 170}, Case{"right, past the first page", 100, 450},
                         Case{"exactly half", 400, 150}}) {
        Drag({c.from, 400}, {c.to, 400});
        EXPECT_EQ(scroller->CurrentPage(), 0) << c.name;
        Settle();
        EXPECT_FLOAT_EQ(ContentX(), 0) << c.name;
    }
    EXPECT_TRUE(changes.empty());
}

TEST_F(PageScrollerTest, SnappingRunsOnUnscaledTimeAndTakesAQuarterSecond) {
    Time::SetTimeScale(0);
    scroller->GoToPage(1);
    EXPECT_TRUE(scroller->IsSnapping());
    driver.RunSeconds(0.2);
    EXPECT_TRUE(scroller->IsSnapping());
    // 0.26 seconds in total, just past the 0.25 the snap lasts.
    driver.RunSeconds(0.06);
    EXPECT_FALSE(scroller->IsSnapping());
    EXPECT_FLOAT_EQ(ContentX(), -500);
}

TEST_F(PageScrollerTest, DraggingFromAButtonTurnsThePageWithoutClicking) {
    int clicks = 0;
    auto s = button->OnClick().Subscribe([&] { ++clicks; });
    scroller->GoToPage(1, false);
    // Drops the change reported by the jump to page 1, so that only changes made by dragging are
    // compared below.
    changes.clear();
    Drag({300, 200}, {0, 200}); // starts on the button on page 1
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(scroller->CurrentPage(), 2);
    Settle();
    // Five units are far too few to turn the page, so no second change is reported.
    Drag({300, 200}, {305, 200});
    EXPECT_EQ(changes, (std::vector<int>{2}));

    // Brings the button back under the point that is tapped next.
    scroller->GoToPage(1, false);
    Click({300, 200});
    EXPECT_EQ(clicks, 1) << "a plain tap still clicks";
}

TEST_F(PageScrollerTest, HorizontalScrollingCanBeTurnedOff) {
    scroller->SetHorizontal(false);
    Drag({400, 400}, {50, 400});
    Settle();
    EXPECT_EQ(scroller->CurrentPage(), 0);
    EXPECT_FLOAT_EQ(ContentX(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(PageScrollerTest, FollowsTheViewportWhenTheScreenChanges) {
    scroller->GetGameObject().UseTransform<RectTransform>().Stretch();
    scroller->GoToPage(1, false);
    UiScreen::SetSize(1080, 2340);
    // One frame is enough to take over the new size; the content moves straight to -1 * 1080
    // without easing.
    driver.Frame();
    EXPECT_FLOAT_EQ(scroller->PageWidth(), 1080);
    EXPECT_FLOAT_EQ(ContentX(), -1080);
    ExpectRect(RectTransformOf(*content->Child(1)).WorldRect(), {0, 0, 1080, 2340},
               "current page fills the screen");
}
