#pragma once
// The printer and its canvas, in printer pixels. A front end prints for real
// (a PDF file when no printer is installed); tests record what was drawn.
#include <string>
#include <vector>

#include "ui/Color.h"

namespace nb::ui {

class Printer {
public:
    virtual ~Printer() = default;
    virtual void beginDoc(const std::string& title) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    virtual void abort() = 0;
    virtual bool printing() const = 0;
    virtual int pageNumber() const = 0;  // 1 for the first page
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;

    Font font;
    virtual void textOut(int x, int y, const std::string& text) = 0;
    virtual int textWidth(const std::string& text) = 0;
    virtual int textHeight(const std::string& text) = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
};

// Keeps every page's drawing as plain records; a text's width is its length
// in characters times a fixed advance, so layouts are predictable in tests.
class RecordingPrinter : public Printer {
public:
    struct Op {
        enum Kind { Text, Line } kind;
        int x1, y1, x2, y2;
        std::string text;
        Font font;
    };
    struct Page {
        std::vector<Op> ops;
        std::vector<std::string> texts() const;
    };
    struct Document {
        std::string title;
        std::vector<Page> pages;
    };

    RecordingPrinter(int width = 4800, int height = 6600, int dpi = 600) : w_(width), h_(height), dpi_(dpi) {}

    void beginDoc(const std::string& title) override;
    void newPage() override;
    void endDoc() override;
    void abort() override;
    bool printing() const override { return printing_; }
    int pageNumber() const override { return printing_ ? int(current_.pages.size()) : 0; }
    int pageWidth() const override { return w_; }
    int pageHeight() const override { return h_; }
    int dpiX() const override { return dpi_; }
    int dpiY() const override { return dpi_; }
    void textOut(int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;
    int textHeight(const std::string& text) override;
    void moveTo(int x, int y) override { penX_ = x; penY_ = y; }
    void lineTo(int x, int y) override;

    const std::vector<Document>& documents() const { return docs_; }

private:
    int w_, h_, dpi_;
    bool printing_ = false;
    Document current_;
    std::vector<Document> docs_;
    int penX_ = 0, penY_ = 0;
};

}  // namespace nb::ui
