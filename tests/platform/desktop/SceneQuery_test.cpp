/*
 * Checks how nodes of a running scene are found by a text selector and how the visible tree is
 * printed. A selector is parsed first and then run over a list of roots, and matches come back in
 * drawing order, one root after the other. Most tests build small trees of tagged nodes and
 * compare tags, so a result shows both which nodes matched and in what order. Nodes are reference
 * counted, and the tests that make them outside the headless fixture drain the autorelease pool
 * themselves.
 */
#include "platform/desktop/SceneQuery.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "support/HeadlessFixture.h"

namespace {

// A node that shows an image or a text, as sprites, menu items and labels do.
class ShownNode : public engine::Node {
public:
    // The node is handed to the autorelease pool, so the caller does not own it: it lives on only
    // if a parent or a retain holds it when the pool drains.
    static ShownNode* create(const std::string& className, const std::string& image,
                             const std::string& text) {
        ShownNode* node = new ShownNode();
        node->init();
        node->autorelease();
        node->className_ = className;
        node->image_ = image;
        node->text_ = text;
        return node;
    }
    std::string getClassName() const override { return className_; }
    std::string getImageName() const override { return image_; }
    std::string getText() const override { return text_; }

private:
    std::string className_, image_, text_;
};

// Returns the child, not the parent, so that a caller can hang further nodes under it. The tag
// comes before z here, the other way round than in addChild, because each node needs a tag and few
// need a z.
engine::Node* add(engine::Node* parent, engine::Node* child, int tag, int z = 0) {
    parent->addChild(child, z, tag);
    return child;
}

// scene 100
//   sprite 2 (z -1)  circle.png       -- drawn first
//   sprite 1         circle.png
//   hidden 3 (invisible)
//     sprite 4       circle.png
//   menu 5
//     item 6         menus/play.png
//     label 7        "Play\nnow"
// notification 9
//   sprite 10        circle.png
class SceneQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = engine::Node::create();
        // The two roots have no parent to hold them, so the test takes its own reference and gives
        // it back in TearDown. The children are held by their parents.
        scene_->retain();
        scene_->setTag(100);
        add(scene_, ShownNode::create("Sprite", "circle.png", ""), 1);
        add(scene_, ShownNode::create("Sprite", "circle.png", ""), 2, -1);
        engine::Node* hidden = add(scene_, engine::Node::create(), 3);
        hidden->setVisible(false);
        add(hidden, ShownNode::create("Sprite", "circle.png", ""), 4);
        engine::Node* menu = add(scene_, engine::Node::create(), 5);
        add(menu, ShownNode::create("MenuItemImage", "menus/play.png", ""), 6);
        add(menu, ShownNode::create("Label", "", "Play\nnow"), 7);
        notification_ = engine::Node::create();
        notification_->retain();
        notification_->setTag(9);
        add(notification_, ShownNode::create("Sprite", "circle.png", ""), 10);
    }
    void TearDown() override {
        scene_->release();
        notification_->release();
        // Drained after the releases, so the pool's references go as well and no node outlives its
        // test.
        engine::AutoreleasePool::getInstance()->drain();
    }

    // Searches the scene first, then the notification node. Each tag is used once in the tree, so
    // the tags identify the nodes.
    std::vector<int> tagsFound(const std::string& text) {
        desktop::Selector selector;
        std::string error;
        EXPECT_TRUE(desktop::parseSelector(text, selector, error)) << error;
        std::vector<int> tags;
        for (engine::Node* node : desktop::findNodes(selector, {scene_, notification_}))
            tags.push_back(node->getTag());
        return tags;
    }

    engine::Node* scene_ = nullptr;
    engine::Node* notification_ = nullptr;
};

}  // namespace

TEST_F(SceneQueryTest, FindsVisibleNodesInDrawingOrder) {
    struct Case {
        const char* selector;
        std::vector<int> tags;
    };
    // #K counts matches from 0, and a number past the end finds nothing without being an error. In
    // "A > B" the count covers only nodes under A: under 100 the images are 2 and 1, so #1 is node
    // 1. The doubled backslash puts a backslash and an n into the selector, which the parser turns
    // into the label's line break.
    const Case cases[] = {
        // depth first in drawing order: z -1 before z 0, the scene before the notification node;
        // the one under the hidden node is not seen
        {"image:circle.png", {2, 1, 10}},
        {"image:circle.png#0", {2}},
        {"image:circle.png#2", {10}},
        {"image:circle.png#3", {}},
        {"tag:4", {}},
        {"tag:3", {}},
        {"image:play.png", {6}},  // the bare file name finds an image in a folder
        {"image:menus/play.png", {6}},
        {"image:lay.png", {}},
        {"text:Play\\nnow", {7}},
        {"text:Play", {}},
        {"tag:5 > text:Play\\nnow", {7}},
        {"tag:5 > tag:6", {6}},
        {"tag:1 > image:circle.png", {}},
        {"tag:100", {100}},
        {"tag:100 > tag:100", {}},  // a node is not under itself
        {"tag:100 > image:circle.png#1", {1}},
        {"tag:9 > image:circle.png", {10}},
        {"image:circle.png#1 > tag:1", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(tagsFound(c.selector), c.tags) << c.selector;
}

// Hiding the scene takes away the scene node itself and its whole tree. The notification node is a
// separate root and is still searched, so sprite 10 is left.
TEST_F(SceneQueryTest, HiddenRootHidesEverything) {
    scene_->setVisible(false);
    EXPECT_EQ(tagsFound("image:circle.png"), std::vector<int>{10});
    EXPECT_TRUE(tagsFound("tag:100").empty());
}

// Real menu items draw their image through a child sprite of the same image: the item is the one
// match, so #K counts items, not the item and its own picture.
class MenuItemQueryTest : public HeadlessFixture {};

TEST_F(MenuItemQueryTest, AMenuItemIsOneMatchOfItsImage) {
    useTestContent();
    ASSERT_TRUE(writeTestImage("circle.png", 40, 40));
    ASSERT_TRUE(writeTestImage("circle_s.png", 40, 40));
    engine::Scene* scene = engine::Scene::create();
    engine::MenuItemImage* first = engine::MenuItemImage::create("circle.png", "circle_s.png", nullptr);
    engine::MenuItemImage* second = engine::MenuItemImage::create("circle.png", "circle_s.png", nullptr);
    ASSERT_TRUE(first && second);
    first->setTag(1);
    second->setTag(2);
    scene->addChild(engine::Menu::create(first, second));
    engine::Sprite* loose = engine::Sprite::create("circle.png");
    ASSERT_NE(loose, nullptr);
    scene->addChild(loose, 0, 3);

    // Works like tagsFound, but with this one scene as the only root.
    auto tags = [&](const std::string& text) {
        desktop::Selector selector;
        std::string error;
        EXPECT_TRUE(desktop::parseSelector(text, selector, error)) << error;
        std::vector<int> found;
        for (engine::Node* node : desktop::findNodes(selector, {scene})) found.push_back(node->getTag());
        return found;
    };
    // Two items and a loose sprite make three matches, not five, so #2 is the loose sprite. If the
    // items' own pictures counted, #1 could be a picture inside the first item.
    EXPECT_EQ(tags("image:circle.png"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tags("image:circle.png#1"), std::vector<int>{2});
    EXPECT_EQ(tags("image:circle.png#2"), std::vector<int>{3});
    EXPECT_TRUE(tags("image:circle_s.png").empty());  // the pressed picture is not showing
    EXPECT_TRUE(tags("tag:1 > image:circle.png").empty());
}

// Starts without a running scene, which must give an empty list and not null entries.
TEST(SceneQuery, RootsAreTheRunningSceneThenTheNotificationNode) {
    engine::Director* director = engine::Director::getInstance();
    EXPECT_TRUE(desktop::scriptRoots().empty());
    engine::Scene* scene = engine::Scene::create();
    engine::Node* notification = engine::Node::create();
    director->runWithScene(scene);
    director->setNotificationNode(notification);
    EXPECT_EQ(desktop::scriptRoots(), (std::vector<engine::Node*>{scene, notification}));
    // The director is shared by all tests in the process, so it is destroyed here to leave no
    // scene or notification node behind.
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance()->drain();
}

TEST(SceneQuery, DumpLineFormat) {
    engine::Node* sprite = ShownNode::create("Sprite", "chips100_s.png", "");
    sprite->setTag(12);
    sprite->setLocalZOrder(-2);
    sprite->setPosition(12.34f, -0.04f);
    sprite->setContentSize(engine::Size(100, 50.25f));
    sprite->setScale(0.9375f);
    sprite->setOpacity(128);
    // Positions and sizes get one decimal: 12.34 becomes 12.3, and -0.04 becomes 0.0 without a
    // minus sign. 50.25 and 0.9375 lie exactly halfway and go to the even digit, giving 50.2 and
    // 0.938. The text is empty, so no text field is printed.
    EXPECT_EQ(
        desktop::dumpLine(*sprite, 0),
        "Sprite tag=12 z=-2 pos=(12.3,0.0) size=(100.0,50.2) scale=0.938 opacity=128 image=chips100_s.png");

    engine::Node* label = ShownNode::create("Label", "", "Say \"hi\"\nC:\\");
    label->setScale(1.25f, 0.5f);
    // Each level indents by two spaces, so depth 2 gives four. Unequal scales are printed as a
    // pair. The quotes, the line break and the backslash are escaped, which keeps a node on one
    // line whatever its text.
    EXPECT_EQ(desktop::dumpLine(*label, 2),
              "    Label tag=-1 z=0 pos=(0.0,0.0) size=(0.0,0.0) scale=1.25,0.5 opacity=255 "
              "text=\"Say \\\"hi\\\"\\nC:\\\\\"");

    engine::Node* plain = engine::Node::create();
    plain->setScale(2);
    plain->setPosition(-3.96f, 767.95f);
    EXPECT_EQ(desktop::dumpLine(*plain, 1),
              "  Node tag=-1 z=0 pos=(-4.0,768.0) size=(0.0,0.0) scale=2 opacity=255");
    engine::AutoreleasePool::getInstance()->drain();
}

TEST_F(SceneQueryTest, DumpShowsTheVisibleTreeIndented) {
    std::vector<std::string> lines = desktop::dumpTree({scene_, notification_});
    std::vector<std::string> starts;
    // Cutting before " z=" keeps the indentation, the class and the tag, which is enough to show
    // order and depth. Node 3 is hidden, so neither it nor its child 4 has a line.
    for (const std::string& line : lines) starts.push_back(line.substr(0, line.find(" z=")));
    EXPECT_EQ(starts, (std::vector<std::string>{"Node tag=100", "  Sprite tag=2", "  Sprite tag=1",
                                                "  Node tag=5", "    MenuItemImage tag=6", "    Label tag=7",
                                                "Node tag=9", "  Sprite tag=10"}));
}

// The second argument is the largest number of decimals; trailing zeros and a bare point are
// dropped, so 0.500 becomes 0.5. -0.0001 rounds to zero and must lose its minus sign, and 120 must
// keep the zero that belongs to its whole part.
TEST(SceneQuery, TrimmedNumbers) {
    EXPECT_EQ(desktop::formatTrimmed(1.0, 3), "1");
    EXPECT_EQ(desktop::formatTrimmed(0.5, 3), "0.5");
    EXPECT_EQ(desktop::formatTrimmed(0.9375, 3), "0.938");
    EXPECT_EQ(desktop::formatTrimmed(-0.0001, 3), "0");
    EXPECT_EQ(desktop::formatTrimmed(120, 3), "120");
}
