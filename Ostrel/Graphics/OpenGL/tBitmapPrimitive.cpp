/*
 * Builds a bitmap primitive's textured quads and draws them in immediate mode. tQuadMaker turns
 * source rectangles in image pixels into texture coordinates and appends quads, either one
 * stretched quad or a grid of tiles. mBuildQuads uses it once for a plain bitmap, or for nine
 * regions of a nine-slice bitmap. mSubmitPrimitive binds the texture, applies location, rotation
 * and tint, and sends every quad.
 */
#include "Graphics/OpenGL/tBitmapPrimitive.h"

#include "Graphics/OpenGL/tOpenGLBitmapData.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{

struct tPart
{
    float fX, fY, fWidth, fHeight;
};

// Turns image pixels into texture coordinates and parts into quads.
class tQuadMaker
{
public:
    // Texture sizes are at least 1, so no division is by zero. Coordinates are divided by the
    // texture size, which may exceed the image: a 100-pixel-wide image in a 128-wide texture ends
    // at u = 100/128 = 0.78125.
    tQuadMaker(const tOpenGLBitmapData& bitmap, const tDistortionPoints* points,
               std::vector<tTexturedQuad>& quads)
        : fTextureWidth(float(std::max(1ul, bitmap.mGetTextureWidth()))),
          fTextureHeight(float(std::max(1ul, bitmap.mGetTextureHeight()))),
          fImageHeight(float(bitmap.mGetHeight())), fTopDown(bitmap.fTopDown), fPoints(points),
          fQuads(quads)
    {
    }

    // The source part stretched over the drawn part; the corner offsets apply
    // unless the quad is a tile.
    void mQuad(const tPart& drawn, const tPart& source, bool distort)
    {
        // A drawn part with zero or negative size emits nothing. A negative source size counts as
        // 0, so a single line of the source is sampled.
        if (drawn.fWidth <= 0 || drawn.fHeight <= 0)
            return;
        const float sw = std::max(source.fWidth, 0.0f), sh = std::max(source.fHeight, 0.0f);
        tTexturedQuad q;
        q.fX[0] = q.fX[3] = drawn.fX;
        q.fX[1] = q.fX[2] = drawn.fX + drawn.fWidth;
        q.fY[0] = q.fY[1] = drawn.fY;
        q.fY[2] = q.fY[3] = drawn.fY + drawn.fHeight;
        q.fU[0] = q.fU[3] = source.fX / fTextureWidth;
        q.fU[1] = q.fU[2] = (source.fX + sw) / fTextureWidth;
        q.fV[0] = q.fV[1] = mRow(source.fY);
        q.fV[2] = q.fV[3] = mRow(source.fY + sh);
        if (distort && fPoints != nullptr)
        {
            // Words: top-left, top-right, bottom-left, bottom-right.
            static const tDistortionPoints::eCorner kCornerOfVertex[4] = {
                tDistortionPoints::kTopLeft, tDistortionPoints::kTopRight,
                tDistortionPoints::kBottomRight, tDistortionPoints::kBottomLeft};
            // Each vertex takes the offset of its own corner. The table follows the quad's
            // clockwise vertex order, so vertex 2 takes the bottom-right offset.
            for (int i = 0; i < 4; ++i)
            {
                q.fX[i] += float(fPoints->mGetX(kCornerOfVertex[i]));
                q.fY[i] += float(fPoints->mGetY(kCornerOfVertex[i]));
            }
        }
        fQuads.push_back(q);
    }

    // Whole tiles from the top-left of the drawn part, the last column and row
    // showing the beginning of a tile.
    void mTiles(const tPart& drawn, const tPart& source)
    {
        // Sizes are truncated to whole pixels. There is one more column and row than whole tiles
        // fit, and the last holds the remainder. Drawn 250 wide with 100-wide tiles gives 3
        // columns of 100, 100 and 50; at 200 wide the third would be 0 wide.
        const unsigned long dw = Whole(drawn.fWidth), dh = Whole(drawn.fHeight);
        const unsigned long tw = Whole(source.fWidth), th = Whole(source.fHeight);
        if (tw == 0 || th == 0)
            return;
        const unsigned long columns = dw / tw + 1, rows = dh / th + 1;
        for (unsigned long row = 0; row < rows; ++row)
        {
            const unsigned long h = row + 1 < rows ? th : dh % th;
            // A zero remainder occurs only in the last row, so every full row is already done when
            // this stops.
            if (h == 0)
                return;
            for (unsigned long column = 0; column < columns; ++column)
            {
                const unsigned long w = column + 1 < columns ? tw : dw % tw;
                if (w == 0)
                    break;
                // Each tile samples from the source's top-left, so a partial tile shows a tile's
                // beginning. Tiles are never distorted.
                mQuad(
                    {drawn.fX + float(column * tw), drawn.fY + float(row * th), float(w), float(h)},
                    {source.fX, source.fY, float(w), float(h)}, false);
            }
        }
    }

private:
    static unsigned long Whole(float size) { return size > 0 ? (unsigned long)(size) : 0; }
    // Image row y (top-down) as a texture coordinate.
    float mRow(float y) const { return (fTopDown ? y : fImageHeight - y) / fTextureHeight; }

    float fTextureWidth;
    float fTextureHeight;
    float fImageHeight;
    bool fTopDown;
    const tDistortionPoints* fPoints;
    std::vector<tTexturedQuad>& fQuads;
};

} // namespace

tBitmapPrimitive::tBitmapPrimitive(tOpenGLBitmapData* bitmap, const tUIRect* source)
    : fBitmap(bitmap)
{
    // With neither a rectangle nor a bitmap, fSource keeps its default value.
    if (source != nullptr)
        fSource = *source;
    else if (bitmap != nullptr)
        fSource.mSet(0, 0, long(bitmap->mGetWidth()), long(bitmap->mGetHeight()));
}

void tBitmapPrimitive::mSetDistortionPoints(const tDistortionPoints* points)
{
    // With null, the old offsets stay stored but are no longer used.
    fDistort = points != nullptr;
    if (points != nullptr)
        fPoints = *points;
}

void tBitmapPrimitive::mBuildQuads(std::vector<tTexturedQuad>& quads) const
{
    if (fBitmap == nullptr)
        return;
    tQuadMaker make(*fBitmap, fDistort ? &fPoints : nullptr, quads);
    const float sx = float(fSource.fLeft), sy = float(fSource.fTop);
    const float sw = float(fSource.fWidth), sh = float(fSource.fHeight);
    const float width = fWidth, height = fHeight;
    // A plain bitmap is one quad stretching the source over the primitive's size, distorted if
    // distortion is set.
    if (!fBitmap->mDrawsAsNineSlice())
    {
        make.mQuad({0, 0, width, height}, {sx, sy, sw, sh}, true);
        return;
    }

    float left = float(fBitmap->mGetLeftEdgeWidth()), right = float(fBitmap->mGetRightEdgeWidth());
    float top = float(fBitmap->mGetTopEdgeHeight());
    float bottom = float(fBitmap->mGetBottomEdgeHeight());
    // Edges wider than the drawing share it.
    if (width < left + right)
        left = right = std::floor(width / 2);
    if (height < top + bottom)
        top = bottom = std::floor(height / 2);
    // Example: width 15 with edges 10 and 10 gives floor(7.5) = 7 for each edge and a middle 1
    // wide. The source middle also uses the reduced edges, so sw 40 gives 26.
    const float middleWidth = width - left - right, middleHeight = height - top - bottom;
    const float sourceMiddleWidth = sw - left - right, sourceMiddleHeight = sh - top - bottom;

    struct tRegion
    {
        tPart fSource;
        tPart fDrawn;
        bool fTiled;
    };
    // The four corners come first and are never tiled. Then come the left, top, right and bottom
    // edges and the body, each tiled as the bitmap says. Quads come out in this order. Every
    // stretched part gets the full corner offsets when distortion is on.
    const tRegion regions[] = {
        {{sx, sy, left, top}, {0, 0, left, top}, false},
        {{sx + sw - right, sy, right, top}, {width - right, 0, right, top}, false},
        {{sx, sy + sh - bottom, left, bottom}, {0, height - bottom, left, bottom}, false},
        {{sx + sw - right, sy + sh - bottom, right, bottom},
         {width - right, height - bottom, right, bottom},
         false},
        {{sx, sy + top, left, sourceMiddleHeight},
         {0, top, left, middleHeight},
         fBitmap->mIsLeftEdgeTiled()},
        {{sx + left, sy, sourceMiddleWidth, top},
         {left, 0, middleWidth, top},
         fBitmap->mIsTopEdgeTiled()},
        {{sx + sw - right, sy + top, right, sourceMiddleHeight},
         {width - right, top, right, middleHeight},
         fBitmap->mIsRightEdgeTiled()},
        {{sx + left, sy + sh - bottom, sourceMiddleWidth, bottom},
         {left, height - bottom, middleWidth, bottom},
         fBitmap->mIsBottomEdgeTiled()},
        {{sx + left, sy + top, sourceMiddleWidth, sourceMiddleHeight},
         {left, top, middleWidth, middleHeight},
         fBitmap->mIsBodyTiled()},
    };
    for (const tRegion& region : regions)
    {
        if (region.fTiled)
            make.mTiles(region.fDrawn, region.fSource);
        else
            make.mQuad(region.fDrawn, region.fSource, true);
    }
}

void tBitmapPrimitive::mSubmitPrimitive()
{
    if (fBitmap == nullptr)
        return;
    const GLuint texture = fBitmap->mGetTextureID();
    if (texture == 0)
        return;
    // Main thread only: one list serves every submission.
    static std::vector<tTexturedQuad> quads;
    // Cleared because mBuildQuads appends.
    quads.clear();
    mBuildQuads(quads);

    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPushMatrix();
    // The quads are in the primitive's own coordinates, so this translation places them at its
    // location. The rotation is in degrees about the z axis, around the rotation origin.
    glTranslatef(fX, fY, 0);
    // About the rotation origin, taken relative to the location.
    const float ox = fRotationOriginX - fX, oy = fRotationOriginY - fY;
    glTranslatef(ox, oy, 0);
    glRotatef(fRotation, 0, 0, 1);
    glTranslatef(-ox, -oy, 0);
    float r, g, b, a;
    // One colour serves all vertices. With the default texture environment, it multiplies the
    // texels.
    fBitmap->fTintColor.mGetRGBAFloats(r, g, b, a);
    glBegin(GL_QUADS);
    glColor4f(r, g, b, a);
    for (const tTexturedQuad& q : quads)
        for (int i = 0; i < 4; ++i)
        {
            glTexCoord2f(q.fU[i], q.fV[i]);
            glVertex2f(q.fX[i], q.fY[i]);
        }
    glEnd();
    glPopMatrix();
    // This restores the off state for texturing and blending that mPrepareOpenGL sets up.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}
