// What follows the post of a matrix row: the supplier values written to the server and
// the header totals refreshed.

#include "purchasing/workspace/valuation/MaterialValuation.h"

#include "data/TDataSet.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

namespace korva {

using korva::purchasing::ValorizacaoMaterial;

void TF_CotacaoCompraDetalhe::Q_MaterialAfterPost(TDataSet *DataSet)
{
    ValorizacaoMaterial *v = ValorizacaoMaterial::De(this);
    struct FimDoPost
    {
        ValorizacaoMaterial *v;
        ~FimDoPost() { v->FimDoPost(); }
    } fim {v};
    const int n = v->Fornecedores(false);
    try {
        v->GravaItens(DataSet, n);
    } catch (...) {
        // Nothing was written (the server refused, or the connection went down): the row
        // goes back to editing with what the buyer typed, so the screen never shows as
        // saved what the server does not hold, and saving again writes it.
        try {
            if (DataSet->State() == dsBrowse)
                DataSet->Edit();
        } catch (...) { }
        throw;
    }
    // The row now holds what the server holds: a later edit of the same row compares
    // with these values, not with the ones read when the matrix was opened.
    if (DataSet->State() == dsBrowse)
        DataSet->CommitUpdates();
}

} // namespace korva
