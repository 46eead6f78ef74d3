#pragma once
// The two guides (read-only French texts with an "Exit" button) and the
// About window.
#include "app/Context.h"
#include "ui/UI.h"

namespace nb::app {

class TGuidaOpMat : public ui::Form {
public:
    explicit TGuidaOpMat(AppContext& ctx);
    ui::Memo* MemoOpMat;
    ui::Button* BitBchiudiOpMat;
    ui::Bevel* Bevel1;
    void FormCreate();
};

class TGuidaAlg : public ui::Form {
public:
    explicit TGuidaAlg(AppContext& ctx);
    ui::Memo* Memo1;
    ui::Button* Button1;
    ui::Bevel* Bevel1;
    void FormCreate();
};

class TAboutBox : public ui::Form {
public:
    explicit TAboutBox(AppContext& ctx);
    ui::Image* ProgramIcon;
    ui::Label *ProductName, *Version, *Copyright, *Comments;
    ui::Button* BitBtn1;
    ui::Bevel* Bevel4;
    void FormCreate();
};

// The guide texts, also used by tests.
extern const char* const kArithmeticGuide;
extern const char* const kAlgebraGuide;

}  // namespace nb::app
