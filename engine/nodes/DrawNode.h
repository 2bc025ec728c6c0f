#pragma once
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

// Shapes in the node's own space, kept until clear(); drawn as solid triangles tinted by the
// node's displayed opacity and colour.
class DrawNode : public Node {
public:
    static DrawNode* create();
    std::string getClassName() const override { return "DrawNode"; }

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // Outline one point wide.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Convex polygon: filled, with a border of borderWidth (none at 0).
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const std::vector<Vec2>& vertices, const Color4F& color);
    // One point wide.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A line of the given half-width.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                         const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                    bool drawLineToCenter, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void clear();
    bool isEmpty() const { return shapes_.empty(); }

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
              Color3B displayedColor) override;

protected:
    DrawNode() = default;
    struct Shape {
        std::vector<Vec2> triangles;  // three points per triangle, node space
        Color4F color;
    };
    void addShape(std::vector<Vec2> triangles, const Color4F& color);
    std::vector<Shape> shapes_;
};

}  // namespace engine
