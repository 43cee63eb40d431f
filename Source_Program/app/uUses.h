#pragma once

// The where-used window ("struct_used.txt"): every assembly that lists a
// part number, with the model, the assembly path and the position; first
// those of the shown model, then, when asked, those of every model. A double
// click (or Enter) reports the use to go to.

#include "skForm.h"
#include "uDescribedWindow.h"
#include "uPartUses.h"

#include <QList>
#include <QPointer>
#include <QString>

class TSkLabel;
class TSkListView;
class TSkStract;

class TfrmUses final : public TSkForm {
    Q_OBJECT
public:
    // The owner (the main window) owns it.
    TfrmUses(const TErrorSink &onError, QWidget *owner);
    ~TfrmUses() override;
    Q_DISABLE_COPY_MOVE(TfrmUses)

    TSkListView *UseView() const;
    const QString &Number() const { return number; }
    const QList<RPartUse> &Uses() const { return uses; }

    void MakeUsesObject(QWidget *parent, const QString &name, const QString &type);
    // "used_all"; anything else is shown.
    void DoUsesAction(const RHelpAction &request);
    // Lists the uses of the number (named title) in the shown model.
    void ShowUses(const QString &partNumber, const QString &title, const QList<RPartUse> &found);
    // Lists the same number's uses in every model instead.
    void ShowEverywhere(const QList<RPartUse> &found);
    // Reports the selected row's use and closes the window.
    void GoToUse();

signals:
    // The uses of the number in every model are wanted.
    void EverywhereWanted(const QString &number);
    void UseChosen(const RPartUse &use);

private:
    void FillUses(const QList<RPartUse> &found, bool everywhere);

    TSkStract *usesStruct = nullptr; // a Qt child; the destructor ends it first
    QPointer<TSkListView> useView;
    QPointer<TSkLabel> titleLabel;
    QString number;
    QList<RPartUse> uses; // in the rows' order
};
