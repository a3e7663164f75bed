#pragma once
// The link between a dataset and the grids and controls that show it. Every control bound
// to a source shows the dataset's current record; moving the cursor anywhere moves it for
// all of them.

#include <QObject>
#include <QPointer>

#include "data/TField.h"
#include <functional>

namespace korva {

class TDataSet;
class TField;

class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject *parent = nullptr);
    ~TDataSource() override;

    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }

    TDataSet *DataSet() const;
    void SetDataSet(TDataSet *ds);
    // A disabled source passes nothing on; enabling it again sends a full refresh.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    // Controls put the dataset in edit state when the user starts typing.
    bool AutoEdit = true;

    // Puts the dataset in edit state when it is browsing and AutoEdit is set; true when
    // the current record can take a value afterwards.
    bool Edit();

    // field is the changed field, or null when the whole record changed (scroll, open).
    std::function<void(TDataSource *, TField *)> OnDataChange;
    std::function<void(TDataSource *)> OnStateChange;

signals:
    void dataChanged(TField *field); // null: the whole record
    void stateChanged();
    void recordsReset();
    void recordAboutToBeInserted(int row);
    void recordInserted(int row);
    void recordAboutToBeRemoved(int row);
    void recordRemoved(int row);
    void recordChanged(int row);
    void currentChanged(int row);
    void updateData();     // controls write their pending input now
    void dataSetChanged(); // another dataset was assigned
    void fieldsChanged();  // labels, formats or visibility of fields

private:
    void connectDataSet();
    void sendDataChange(TField *field);
    QPointer<TDataSet> m_dataSet;
    bool m_enabled = true;
};

} // namespace korva
