/*
 * Relays a dataset's signals to whatever is bound to the source, as long as the source is enabled.
 * SetDataSet swaps the dataset and its connections, and sendDataChange ends most relays by telling
 * both signal listeners and the OnDataChange callback. Edit is the way back, taking the dataset
 * from browsing to a state that accepts values.
 */
#include "data/TDataSource.h"

#include "data/TDataSet.h"

namespace korva {

TDataSource::TDataSource(QObject *parent) : QObject(parent)
{ }

TDataSet *TDataSource::DataSet() const
{
    // Defined here because QPointer needs the complete TDataSet type, which the header just
    // declares.
    return m_dataSet.data();
}

TDataSource::~TDataSource() = default;

void TDataSource::SetDataSet(TDataSet *ds)
{
    if (m_dataSet == ds)
        return;
    // Without this the old dataset would go on sending its rows through this source.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = ds;
    connectDataSet();
    // Sent even while disabled, and before the reset, so listeners already find the new dataset
    // when they reload.
    emit dataSetChanged();
    if (m_enabled) {
        emit recordsReset();
        emit stateChanged();
        sendDataChange(nullptr);
    }
}

void TDataSource::connectDataSet()
{
    TDataSet *ds = m_dataSet;
    if (!ds)
        return;
    connect(ds, &TDataSet::recordsReset, this, [this] {
        if (!m_enabled)
            return;
        emit recordsReset();
        sendDataChange(nullptr);
    });
    connect(ds, &TDataSet::recordAboutToBeInserted, this, [this](int row) {
        if (m_enabled)
            emit recordAboutToBeInserted(row);
    });
    connect(ds, &TDataSet::recordInserted, this, [this](int row) {
        if (m_enabled)
            emit recordInserted(row);
    });
    connect(ds, &TDataSet::recordAboutToBeRemoved, this, [this](int row) {
        if (m_enabled)
            emit recordAboutToBeRemoved(row);
    });
    connect(ds, &TDataSet::recordRemoved, this, [this](int row) {
        if (m_enabled)
            emit recordRemoved(row);
    });
    connect(ds, &TDataSet::recordChanged, this, [this](int row) {
        if (!m_enabled)
            return;
        emit recordChanged(row);
        // A change to another row does not concern controls showing the current record. While the
        // record is being edited, changes reach them field by field through fieldChanged instead.
        if (m_dataSet && row == m_dataSet->CurrentRow() && m_dataSet->State() == dsBrowse)
            sendDataChange(nullptr);
    });
    connect(ds, &TDataSet::currentChanged, this, [this](int row) {
        if (!m_enabled)
            return;
        emit currentChanged(row);
        sendDataChange(nullptr);
    });
    connect(ds, &TDataSet::fieldChanged, this, [this](TField *f) {
        if (m_enabled)
            sendDataChange(f);
    });
    connect(ds, &TDataSet::stateChanged, this, [this] {
        if (!m_enabled)
            return;
        emit stateChanged();
        if (OnStateChange)
            OnStateChange(this);
        sendDataChange(nullptr);
    });
    connect(ds, &TDataSet::updateRecordRequested, this, [this] {
        if (m_enabled)
            emit updateData();
    });
    connect(ds, &TDataSet::fieldsChanged, this, [this] {
        if (m_enabled)
            emit fieldsChanged();
    });
    connect(ds, &QObject::destroyed, this, [this] {
        // Cleared before the signals go out, so listeners see no dataset rather than one being
        // destroyed. These signals ignore m_enabled.
        m_dataSet = nullptr;
        emit dataSetChanged();
        emit recordsReset();
    });
}

void TDataSource::sendDataChange(TField *field)
{
    emit dataChanged(field);
    if (OnDataChange)
        OnDataChange(this, field);
}

void TDataSource::SetEnabled(bool value)
{
    if (m_enabled == value)
        return;
    m_enabled = value;
    if (value) {
        // Nothing was passed on while disabled, so listeners must reload rows, state and current
        // record.
        emit recordsReset();
        emit stateChanged();
        sendDataChange(nullptr);
    }
}

bool TDataSource::Edit()
{
    if (!m_dataSet || !m_dataSet->Active())
        return false;
    const TDataSetState st = m_dataSet->State();
    if (st == dsEdit || st == dsInsert)
        return true;
    if (!AutoEdit || !m_dataSet->CanModify())
        return false;
    m_dataSet->Edit();
    // The state is read again because the call alone does not prove that the dataset entered edit
    // state.
    return m_dataSet->State() == dsEdit || m_dataSet->State() == dsInsert;
}

} // namespace korva
