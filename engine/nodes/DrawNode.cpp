/*
 * Turns dots, lines, rectangles, circles and polygons into coloured triangle lists and keeps them
 * until clear(). The draw calls build points in the node's own coordinates and store them through
 * addShape(), so a shape is drawn again on each draw() without being rebuilt. draw() then moves
 * every point to world space, applies the node's displayed colour and opacity, and hands the
 * shapes to the renderer in the order they were added.
 */
#include "engine/nodes/DrawNode.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace {
// The corners must follow the outline in order, because the quad is split along the diagonal from
// a to c.
std::vector<Vec2> quad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    return {a, b, c, a, c, d};
}

// Offsets both ends sideways by the unit normal times halfWidth. From (0,0) to (10,0) with 0.5 the
// normal is (0,0.5), giving a band from y -0.5 to 0.5. Equal end points have no direction and
// would divide by zero, so they give no triangles.
std::vector<Vec2> thickLine(const Vec2& from, const Vec2& to, float halfWidth) {
    Vec2 direction = to - from;
    float length = direction.length();
    if (length <= 0) return {};
    Vec2 normal(-direction.y / length * halfWidth, direction.x / length * halfWidth);
    return quad(from + normal, to + normal, to - normal, from - normal);
}

// Every triangle starts at the first point, so n points give n - 2 triangles: four points give
// 0-1-2 and 0-2-3. This fills convex outlines correctly; a concave one can be painted outside its
// edge.
std::vector<Vec2> fan(const std::vector<Vec2>& points) {
    std::vector<Vec2> triangles;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        triangles.push_back(points[0]);
        triangles.push_back(points[i]);
        triangles.push_back(points[i + 1]);
    }
    return triangles;
}

// The angle is in radians and places the first point. With 4 segments the points lie a quarter
// turn apart; the first is not repeated at the end, so callers close the ring themselves. Fewer
// than 3 segments are raised to 3, so the result is never empty.
std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned int segments) {
    std::vector<Vec2> points;
    if (segments < 3) segments = 3;
    for (unsigned int i = 0; i < segments; ++i) {
        float a = angle + float(2 * M_PI) * float(i) / float(segments);
        points.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    return points;
}
}  // namespace

DrawNode* DrawNode::create() {
    return finishCreate(new DrawNode());
}

// Drops lists too short for one triangle, which lets the helpers return an empty list for
// degenerate input.
void DrawNode::addShape(std::vector<Vec2> triangles, const Color4F& color) {
    if (triangles.size() < 3) return;
    shapes_.push_back(Shape{std::move(triangles), color});
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    addShape(fan(circlePoints(position, radius, 0, 24)), color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 a = origin, b(destination.x, origin.y), c = destination, d(origin.x, destination.y);
    drawLine(a, b, color);
    drawLine(b, c, color);
    drawLine(c, d, color);
    drawLine(d, a, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addShape(quad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)), color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (vertices.size() < 3) return;
    // The fill is added before the border, so the border is submitted later and lies over the
    // fill's edge. Half of the border falls on each side of the outline: a width of 4 becomes a
    // radius of 2. The modulo joins the last vertex to the first.
    if (fillColor.a > 0) addShape(fan(vertices), fillColor);
    if (borderWidth > 0 && borderColor.a > 0)
        for (size_t i = 0; i < vertices.size(); ++i)
            drawSegment(vertices[i], vertices[(i + 1) % vertices.size()], borderWidth / 2, borderColor);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // Checked before the range is built, since a null pointer or a negative count would make it
    // invalid.
    if (!vertices || count <= 0) return;
    drawPolygon(std::vector<Vec2>(vertices, vertices + count), fillColor, borderWidth, borderColor);
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& vertices, const Color4F& color) {
    drawPolygon(vertices, color, 0, Color4F());
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    addShape(thickLine(from, to, 0.5f), color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    addShape(thickLine(from, to, radius), color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    addShape(fan(circlePoints(center, radius, angle, segments)), color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
    std::vector<Vec2> points = circlePoints(center, radius, angle, segments);
    for (size_t i = 0; i < points.size(); ++i) drawLine(points[i], points[(i + 1) % points.size()], color);
    // The spoke ends at the first ring point, so it shows the direction given by the angle.
    if (drawLineToCenter) drawLine(center, points[0], color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addShape({p1, p2, p3}, color);
}

void DrawNode::clear() {
    shapes_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
                    Color3B displayedColor) {
    if (displayedOpacity == 0) return;
    for (const Shape& shape : shapes_) {
        Color4B color(shape.color);
        // Each channel is scaled by the node's value over 255, rounding down: 200 with a tint of
        // 128 becomes 100. The stored shape keeps its own colour, so a later change of tint or
        // opacity starts from the original.
        color.r = uint8_t(color.r * displayedColor.r / 255);
        color.g = uint8_t(color.g * displayedColor.g / 255);
        color.b = uint8_t(color.b * displayedColor.b / 255);
        color.a = uint8_t(color.a * displayedOpacity / 255);
        // Rounding can bring a faint shape to zero: alpha 1 at opacity 128 gives 0, and nothing is
        // sent to the renderer.
        if (color.a == 0) continue;
        std::vector<Vec2> world;
        world.reserve(shape.triangles.size());
        for (const Vec2& point : shape.triangles) world.push_back(toWorld.apply(point));
        renderer.drawTriangles(world, color);
    }
}

}  // namespace engine
