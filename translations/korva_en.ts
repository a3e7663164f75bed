<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>ExceptionHandler</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi restabelecida. A operação interrompida pela queda da conexão não foi concluída: confira os dados e repita-a.</source>
        <translation>The connection to the database was restored. The operation interrupted when the connection dropped was not completed: check the data and repeat it.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida e não pôde ser restabelecida. Verifique a rede e o servidor e repita a operação.</source>
        <translation>The connection to the database was lost and could not be restored. Check the network and the server and repeat the operation.</translation>
    </message>
</context>
<context>
    <name>FiltroGlobal</name>
    <message>
        <source>Data Inválida!
<byte value="xd"/>Estilo válido : DD/MM/AAAA</source>
        <translation>Invalid date!
<byte value="xd"/>Valid style: DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Data Inválida!
<byte value="xd"/>Formato válido : DD/MM/AAAA</source>
        <translation>Invalid date!
<byte value="xd"/>Valid format: DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Número Inválido!
<byte value="xd"/>Use apenas dígitos e a vírgula decimal</source>
        <translation>Invalid number!
<byte value="xd"/>Use only digits and the decimal comma</translation>
    </message>
    <message>
        <source>Erro no filtro!<byte value="xd"/>Verifique se o CRITÉRIO DE SELEÇÃO não possui erros.<byte value="xd"/></source>
        <translation>Filter error!<byte value="xd"/>Check that the SELECTION CRITERIA have no errors.<byte value="xd"/></translation>
    </message>
    <message>
        <source>Valor Inválido!
<byte value="xd"/>Use 1 ou 0</source>
        <translation>Invalid value!
<byte value="xd"/>Use 1 or 0</translation>
    </message>
    <message>
        <source>Hora Inválida!
<byte value="xd"/>Estilo válido : HH:MM</source>
        <translation>Invalid time!
<byte value="xd"/>Valid style: HH:MM</translation>
    </message>
</context>
<context>
    <name>KorvaModule</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server&apos;s date/time is very different from the local computer&apos;s.</translation>
    </message>
    <message>
        <source>Tipo de dado inválido!</source>
        <translation>Invalid data type!</translation>
    </message>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>Sequence %1 does not exist!</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
</context>
<context>
    <name>MessageService</name>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>ProposalReport</name>
    <message>
        <source>Proposta Compra</source>
        <translation>Purchase Proposal</translation>
    </message>
    <message>
        <source>Emissão: </source>
        <translation>Issued: </translation>
    </message>
    <message>
        <source>Página: </source>
        <translation>Page: </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Erro no filtro!</source>
        <translation>Filter error!</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompra</name>
    <message>
        <source>Ano</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Mês</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Processo</source>
        <translation>Process</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Redespacho</source>
        <translation>Reshipment</translation>
    </message>
    <message>
        <source>Abertura</source>
        <translation>Opening</translation>
    </message>
    <message>
        <source>Cotações</source>
        <translation>Quotations</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Local Entrega</source>
        <translation>Delivery Location</translation>
    </message>
    <message>
        <source>Orden(s) Compra</source>
        <translation>Purchase Order(s)</translation>
    </message>
    <message>
        <source>Pendente</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Liberado Aprovação</source>
        <translation>Released for Approval</translation>
    </message>
    <message>
        <source>Aprovado</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>Reprovado</source>
        <translation>Rejected</translation>
    </message>
    <message>
        <source>Aguardando Recebimento</source>
        <translation>Awaiting Receipt</translation>
    </message>
    <message>
        <source>Baixadas</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Recebimento em Atraso</source>
        <translation>Receipt Overdue</translation>
    </message>
    <message>
        <source>Recebimento Parcial</source>
        <translation>Partly Received</translation>
    </message>
    <message>
        <source>Recebimento Integral</source>
        <translation>Fully Received</translation>
    </message>
    <message>
        <source>Descrição Local Entrega</source>
        <translation>Delivery Location Description</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalhe</name>
    <message>
        <source>Local Entrega</source>
        <translation>Delivery Location</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Prazo Pagamento não localizado para o Fornecedor!</source>
        <translation>Payment terms not found for the supplier!</translation>
    </message>
    <message>
        <source>O arquivo não foi encontrado!</source>
        <translation>The file was not found!</translation>
    </message>
    <message>
        <source>Erro ao Anexar o Arquivo. Por favor verifique.</source>
        <translation>Error attaching the file. Please check.</translation>
    </message>
    <message>
        <source>Não foi possível abrir o documento %1.</source>
        <translation>Could not open document %1.</translation>
    </message>
    <message>
        <source>Cadastrar Condições de Pagamento</source>
        <translation>Register Payment Terms</translation>
    </message>
    <message>
        <source>Alterar Observações</source>
        <translation>Edit Remarks</translation>
    </message>
    <message>
        <source>Prazo Entrega</source>
        <translation>Delivery Time</translation>
    </message>
    <message>
        <source>Validade</source>
        <translation>Valid Until</translation>
    </message>
    <message>
        <source>Prazo Pagamento</source>
        <translation>Payment Terms</translation>
    </message>
    <message>
        <source>Moeda</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Frete por Conta</source>
        <translation>Freight Paid By</translation>
    </message>
    <message>
        <source>Valor Frete</source>
        <translation>Freight Amount</translation>
    </message>
    <message>
        <source>Observações</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Desconto</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>Acréscimo</source>
        <translation>Surcharge</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Formato Envio</source>
        <translation>Sending Format</translation>
    </message>
    <message>
        <source>Disp.</source>
        <translation>Avail.</translation>
    </message>
    <message>
        <source>Unitário</source>
        <translation>Unit Price</translation>
    </message>
    <message>
        <source>%ICMS</source>
        <translation>%ICMS</translation>
    </message>
    <message>
        <source>IPI</source>
        <translation>IPI</translation>
    </message>
    <message>
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Acresc</source>
        <translation>Surch</translation>
    </message>
    <message>
        <source>Desc</source>
        <translation>Disc</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Brand</translation>
    </message>
    <message>
        <source>Encerrar Cotação</source>
        <translation>Close Quotation</translation>
    </message>
    <message>
        <source>Excluir Participante</source>
        <translation>Remove Participant</translation>
    </message>
    <message>
        <source>Pesquisar local de entrega (F3)</source>
        <translation>Search delivery location (F3)</translation>
    </message>
    <message>
        <source>Pesquisar moeda (F3)</source>
        <translation>Search currency (F3)</translation>
    </message>
    <message>
        <source>Anexar documento</source>
        <translation>Attach document</translation>
    </message>
    <message>
        <source>Remover documento</source>
        <translation>Remove document</translation>
    </message>
    <message>
        <source>Enviar Convite</source>
        <translation>Send Invitation</translation>
    </message>
    <message>
        <source>Imprimir Proposta Compra</source>
        <translation>Print Purchase Proposal</translation>
    </message>
    <message>
        <source>Adicionar Vencedor</source>
        <translation>Add Winner</translation>
    </message>
    <message>
        <source>Adicionar/Remover Vencedor</source>
        <translation>Add/Remove Winner</translation>
    </message>
    <message>
        <source>Alterar Vencedor</source>
        <translation>Change Winner</translation>
    </message>
    <message>
        <source>Alterar o vencedor</source>
        <translation>Change the winner</translation>
    </message>
    <message>
        <source>Existem Créditos...</source>
        <translation>Credits Available...</translation>
    </message>
    <message>
        <source>Anexo</source>
        <translation>Attachment</translation>
    </message>
    <message>
        <source>Valores negativos não são permitidos: %1 do fornecedor %2.</source>
        <translation>Negative values are not allowed: %1 of supplier %2.</translation>
    </message>
    <message>
        <source>Emitente</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Destinatário</source>
        <translation>Recipient</translation>
    </message>
    <message>
        <source>A Retirar</source>
        <translation>Pickup</translation>
    </message>
    <message>
        <source>dias a contar da Data Emissão da O.C.</source>
        <translation>days from the P.O. issue date</translation>
    </message>
    <message>
        <source>dias a contar da Data Aprovação da O.C.</source>
        <translation>days from the P.O. approval date</translation>
    </message>
    <message>
        <source>dias a contar da Data Envio da O.C.</source>
        <translation>days from the P.O. sending date</translation>
    </message>
    <message>
        <source>dias</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Desfazer Encerramento Cotação</source>
        <translation>Undo Quotation Closing</translation>
    </message>
    <message>
        <source>Cotação encerrada</source>
        <translation>Quotation closed</translation>
    </message>
    <message>
        <source>Fornecedor finalizou digitação</source>
        <translation>Supplier finished entering prices</translation>
    </message>
    <message>
        <source>Liberado para digitação de preços</source>
        <translation>Released for price entry</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheCredito</name>
    <message>
        <source>Detalhes Créditos</source>
        <translation>Credit Details</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Exibir detalhes do titulo</source>
        <translation>Show the bill details</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Moeda</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Pendente</source>
        <translation>Pending</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheFechamento</name>
    <message>
        <source>Fechamento Cotação de Compra</source>
        <translation>Purchase Quotation Closing</translation>
    </message>
    <message>
        <source>&amp;Desfazer Fechamento</source>
        <translation>&amp;Undo Closing</translation>
    </message>
    <message>
        <source>Desfazer Fechamento</source>
        <translation>Undo Closing</translation>
    </message>
    <message>
        <source>&amp;Enviar Aprovação</source>
        <translation>&amp;Send for Approval</translation>
    </message>
    <message>
        <source>Enviar para Aprovação</source>
        <translation>Send for Approval</translation>
    </message>
    <message>
        <source>Alterar Vencimentos</source>
        <translation>Edit Due Dates</translation>
    </message>
    <message>
        <source>Condição Pagamento</source>
        <translation>Payment Terms</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Itens Comprados</source>
        <translation>Purchased Items</translation>
    </message>
    <message>
        <source>Processo</source>
        <translation>Process</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Moeda</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Tipo Frete</source>
        <translation>Freight Type</translation>
    </message>
    <message>
        <source>Prazo Entrega</source>
        <translation>Delivery Time</translation>
    </message>
    <message>
        <source>Data Emissão OC</source>
        <translation>P.O. Issue Date</translation>
    </message>
    <message>
        <source>Previsão Entrega</source>
        <translation>Expected Delivery</translation>
    </message>
    <message>
        <source>OC</source>
        <translation>P.O.</translation>
    </message>
    <message>
        <source>SubTotal</source>
        <translation>Subtotal</translation>
    </message>
    <message>
        <source>Valor Frete</source>
        <translation>Freight Amount</translation>
    </message>
    <message>
        <source>Desconto</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>Acréscimo</source>
        <translation>Surcharge</translation>
    </message>
    <message>
        <source>ICMS</source>
        <translation>ICMS</translation>
    </message>
    <message>
        <source>IPI</source>
        <translation>IPI</translation>
    </message>
    <message>
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message>
        <source>Total Compra</source>
        <translation>Purchase Total</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Brand</translation>
    </message>
    <message>
        <source>Qtde</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>Und</source>
        <translation>UoM</translation>
    </message>
    <message>
        <source>Vlr. Unit.</source>
        <translation>Unit Price</translation>
    </message>
    <message>
        <source>%ICMS</source>
        <translation>%ICMS</translation>
    </message>
    <message>
        <source>%IPI</source>
        <translation>%IPI</translation>
    </message>
    <message>
        <source>Valor Total</source>
        <translation>Total Amount</translation>
    </message>
    <message>
        <source>Data Pagamento</source>
        <translation>Payment Date</translation>
    </message>
    <message>
        <source>Valor Parcela</source>
        <translation>Installment Amount</translation>
    </message>
    <message>
        <source>Atenção! O prazo médio dos vencimentos ultrapassou o limite de dias de tolerância parametrizado (</source>
        <translation>Attention! The average term of the due dates has exceeded the tolerance limit configured (</translation>
    </message>
    <message>
        <source> dias) nos parâmetros de Compra.</source>
        <translation> days) in the Purchasing parameters.</translation>
    </message>
    <message>
        <source> %) nos parâmetros de Compra.</source>
        <translation> %) in the Purchasing parameters.</translation>
    </message>
    <message>
        <source>Atenção! Não existem Parcelas cadastradas para a Condição de Pagamento informada. Por favor, verifique!</source>
        <translation>Attention! There are no installments registered for the given payment terms. Please check!</translation>
    </message>
    <message>
        <source>Todas as Ordens de Compra relacionadas a esse processo serão enviados para aprovação! Confirma?</source>
        <translation>All Purchase Orders related to this process will be sent for approval! Confirm?</translation>
    </message>
    <message>
        <source>Não foi possível Enviar a Ordem de Compra para Aprovação porque o Fornecedor </source>
        <translation>Could not send the Purchase Order for approval because Supplier </translation>
    </message>
    <message>
        <source> está com a Preferência de Pagamento e Dados Bancários incompletos! Por favor preencha essas informações para prosseguir!</source>
        <translation> has incomplete Payment Preference and Bank Data! Please fill in this information to proceed!</translation>
    </message>
    <message>
        <source>Não foi possível Enviar as Ordens de Compra </source>
        <translation>Could not send Purchase Orders </translation>
    </message>
    <message>
        <source> para aprovação porque os Fornecedores </source>
        <translation> for approval because Suppliers </translation>
    </message>
    <message>
        <source> estão com a Preferência de Pagamento e Dados Bancários incompletos! Por favor preencha essas informações para prosseguir!</source>
        <translation> have incomplete Payment Preference and Bank Data! Please fill in this information to proceed!</translation>
    </message>
    <message>
        <source>Atenção! Ordem de Compra (</source>
        <translation>Attention! Purchase Order (</translation>
    </message>
    <message>
        <source>), não confere os valores das parcelas com os valores da compra, total das parcelas (</source>
        <translation>), the installment amounts do not match the purchase amounts, installments total (</translation>
    </message>
    <message>
        <source>), total da compra (</source>
        <translation>), purchase total (</translation>
    </message>
    <message>
        <source>).</source>
        <translation>).</translation>
    </message>
    <message>
        <source>Este processo, cancelará as ordens de compra que foram liberadas para aprovação, deseja continuar ?</source>
        <translation>This process will cancel the purchase orders that were released for approval, do you want to continue ?</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheFechamentoCondicao</name>
    <message>
        <source>Condição de Pagamento</source>
        <translation>Payment Terms</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Due Date</translation>
    </message>
    <message>
        <source>Valor Parcela</source>
        <translation>Installment Amount</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheFechamentoDadosBancarios</name>
    <message>
        <source>Preferência de Pagamento e Dados Bancários</source>
        <translation>Payment Preference and Bank Data</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Saves and closes the screen</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Depósito</source>
        <translation>Deposit</translation>
    </message>
    <message>
        <source>Boleto Bancário</source>
        <translation>Bank Slip (Boleto)</translation>
    </message>
    <message>
        <source>PIX</source>
        <translation>PIX</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Dígito Agência</source>
        <translation>Branch Check Digit</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Checking Account</translation>
    </message>
    <message>
        <source>Dígito Conta</source>
        <translation>Account Check Digit</translation>
    </message>
    <message>
        <source>Telefone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>CPF/CNPJ</source>
        <translation>CPF/CNPJ</translation>
    </message>
    <message>
        <source>Chave Aleatória</source>
        <translation>Random Key</translation>
    </message>
    <message>
        <source>Chave Pix</source>
        <translation>Pix Key</translation>
    </message>
    <message>
        <source>ATENÇÃO! Fornecedor não localizado. Por favor verifique.</source>
        <translation>ATTENTION! Supplier not found. Please check.</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheFornecedor</name>
    <message>
        <source>Detalhes Participante</source>
        <translation>Participant Details</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company Name</translation>
    </message>
    <message>
        <source>Nome Fantasia</source>
        <translation>Trade Name</translation>
    </message>
    <message>
        <source>Telefone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Vendedor</source>
        <translation>Salesperson</translation>
    </message>
    <message>
        <source>Banco de dados não encontrado.</source>
        <translation>Database not found.</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheJustificativa</name>
    <message>
        <source>Justificativa</source>
        <translation>Justification</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Saves and closes the screen</translation>
    </message>
    <message>
        <source>Fechar a tela sem gravar</source>
        <translation>Close the screen without saving</translation>
    </message>
    <message>
        <source>Digite a justificativa para mudar o vencedor da proposta de compra</source>
        <translation>Enter the justification for changing the winner of the purchase proposal</translation>
    </message>
    <message>
        <source>Digite a justificativa para informar quantidade diferente da solicitada</source>
        <translation>Enter the justification for entering a quantity different from the requested one</translation>
    </message>
    <message>
        <source>É necessário informar a justificativa!</source>
        <translation>The justification is required!</translation>
    </message>
    <message>
        <source>A justificativa deve ter no mínimo 15 caracteres</source>
        <translation>The justification must be at least 15 characters long</translation>
    </message>
    <message>
        <source>Deseja mudar o vencedor do material </source>
        <translation>Do you want to change the winner of material </translation>
    </message>
    <message>
        <source>A justificativa deve ter no minimo 15 caracteres</source>
        <translation>The justification must be at least 15 characters long</translation>
    </message>
    <message>
        <source>Deseja realmente informar uma quantidade diferente da solicitada do material </source>
        <translation>Do you really want to enter a quantity different from the requested one for material </translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheParticipante</name>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company Name</translation>
    </message>
    <message>
        <source>Nome Fantasia</source>
        <translation>Trade Name</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Adiciona Participante na Cotação de Compra</source>
        <translation>Add Participant to the Purchase Quotation</translation>
    </message>
    <message>
        <source>Sugeridos</source>
        <translation>Suggested</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>P&amp;esquisar</source>
        <translation>S&amp;earch</translation>
    </message>
    <message>
        <source>CPF/CNPJ</source>
        <translation>CPF/CNPJ</translation>
    </message>
    <message>
        <source>Valor inválido para o código do fornecedor: %1</source>
        <translation>Invalid value for the supplier code: %1</translation>
    </message>
    <message>
        <source>Marcadores da consulta não encontrados.</source>
        <translation>Query markers not found.</translation>
    </message>
    <message>
        <source>Janela da cotação não encontrada.</source>
        <translation>Quotation window not found.</translation>
    </message>
    <message>
        <source>Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! </source>
        <translation>Attention! This supplier is deactivated in the system. Check the Entity Register! </translation>
    </message>
    <message>
        <source>ATENÇÃO! O Fornecedor não possui homologação BRC vigente. Por favor verifique.</source>
        <translation>ATTENTION! The supplier does not have a valid BRC approval. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! O Tipo de Material </source>
        <translation>ATTENTION! Material type </translation>
    </message>
    <message>
        <source> não está homologado para o fornecedor </source>
        <translation> is not approved for supplier </translation>
    </message>
    <message>
        <source>. Por favor verifique.</source>
        <translation>. Please check.</translation>
    </message>
    <message>
        <source>Selecione pelo menos um Fornecedor</source>
        <translation>Select at least one supplier</translation>
    </message>
    <message>
        <source>Adicionando fornecedor(es). Por favor aguarde...</source>
        <translation>Adding supplier(s). Please wait...</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheSolicitacao</name>
    <message>
        <source>Família</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Solicitação</source>
        <translation>Request</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Nome Material</source>
        <translation>Material Name</translation>
    </message>
    <message>
        <source>Und</source>
        <translation>UoM</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Aplicação Direta</source>
        <translation>Direct Use</translation>
    </message>
    <message>
        <source>Prioridade</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Brand</translation>
    </message>
    <message>
        <source>Funcionário</source>
        <translation>Employee</translation>
    </message>
    <message>
        <source>Nome Funcionário</source>
        <translation>Employee Name</translation>
    </message>
    <message>
        <source>Uso Interno</source>
        <translation>Internal Use</translation>
    </message>
    <message>
        <source>Adiciona Solicitação na Cotação de Compra</source>
        <translation>Add Request to the Purchase Quotation</translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filters the data</translation>
    </message>
    <message>
        <source>&amp;Detalhe Solicitação</source>
        <translation>Request &amp;Details</translation>
    </message>
    <message>
        <source>Últimas &amp;Compras</source>
        <translation>Latest &amp;Purchases</translation>
    </message>
    <message>
        <source>E&amp;mpresa</source>
        <translation>Co&amp;mpany</translation>
    </message>
    <message>
        <source>Estoque</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>Família / Grupo</source>
        <translation>Family / Group</translation>
    </message>
    <message>
        <source>Solicitações de Compra Pendentes</source>
        <translation>Pending Purchase Requests</translation>
    </message>
    <message>
        <source>ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. Por favor verifique.</source>
        <translation>ATTENTION! There are already tracked item(s) and inserting an untracked item is not allowed. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item rastreado. Por favor verifique.</source>
        <translation>ATTENTION! There are already untracked item(s) and inserting a tracked item is not allowed. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não é permitido inserir um item rastreado pois existe(m) fornecedor(es) com homologação BRC não vigente . Por favor verifique.</source>
        <translation>ATTENTION! Inserting a tracked item is not allowed because there are supplier(s) without a valid BRC approval. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! O Tipo de Material </source>
        <translation>ATTENTION! Material type </translation>
    </message>
    <message>
        <source> não está homologado para o fornecedor </source>
        <translation> is not approved for supplier </translation>
    </message>
    <message>
        <source>. Por favor verifique.</source>
        <translation>. Please check.</translation>
    </message>
    <message>
        <source>Essa solicitação não pode ser incluída no processo de compras porque não possui Regras de Alçada de compras tipo </source>
        <translation>This request cannot be added to the purchase process because it has no purchase approval authority rules of type </translation>
    </message>
    <message>
        <source> para o </source>
        <translation> for the </translation>
    </message>
    <message>
        <source>Objeto de Custo: </source>
        <translation>Cost Object: </translation>
    </message>
    <message>
        <source> para a Família: </source>
        <translation> for Family: </translation>
    </message>
    <message>
        <source> e o </source>
        <translation> and </translation>
    </message>
    <message>
        <source>Grupo: </source>
        <translation>Group: </translation>
    </message>
    <message>
        <source>Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada para o Objeto de Custo </source>
        <translation>This request cannot be added to the purchase process because the approval authority rule for Cost Object </translation>
    </message>
    <message>
        <source> diverge da regra dos ítens já incluídos!</source>
        <translation> differs from the rule of the items already added!</translation>
    </message>
    <message>
        <source>Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada para a Família </source>
        <translation>This request cannot be added to the purchase process because the approval authority rule for Family </translation>
    </message>
    <message>
        <source> e Grupo </source>
        <translation> and Group </translation>
    </message>
    <message>
        <source>Não é possivel adicionar todos os fornecedores com contrato automaticamente, pois ultrapassa o limite máximo de 5 fornecedores na cotação. Por favor, adicione manualmente!</source>
        <translation>Not all suppliers with a contract can be added automatically, as that exceeds the maximum of 5 suppliers in the quotation. Please add them manually!</translation>
    </message>
    <message>
        <source>Existe fornecedor com contrato para esse material. Será incluso automaticamente.</source>
        <translation>There is a supplier with a contract for this material. It will be added automatically.</translation>
    </message>
    <message>
        <source>Selecione pelo menos uma Solicitação</source>
        <translation>Select at least one request</translation>
    </message>
    <message>
        <source>Adicionando material(is). Por favor aguarde...</source>
        <translation>Adding material(s). Please wait...</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheVencedores</name>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Vencedor</source>
        <translation>Winner</translation>
    </message>
    <message>
        <source>Vencedores</source>
        <translation>Winners</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheVencedoresJustificativa</name>
    <message>
        <source>Justificativa</source>
        <translation>Justification</translation>
    </message>
    <message>
        <source>Digite a justificativa por adicionar/remover vencedores na proposta de compra</source>
        <translation>Enter the reason for adding/removing winners in the purchase proposal</translation>
    </message>
    <message>
        <source>Digite a justificativa por informar quantidade maior que a solicitada</source>
        <translation>Enter the reason for giving a quantity larger than the one requested</translation>
    </message>
    <message>
        <source>É necessário informar a justificativa por adicionar/remover vencedores no Processo de Compra!</source>
        <translation>You must give the reason for adding/removing winners in the Purchase Process!</translation>
    </message>
    <message>
        <source>É necessário informar a justificativa por informar quantidade maior que a solicitada!</source>
        <translation>You must give the reason for giving a quantity larger than the one requested!</translation>
    </message>
    <message>
        <source>É necessário informar a justificativa!</source>
        <translation>The justification is required!</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraEnviarOrdemCompra</name>
    <message>
        <source>ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras nos Parâmetros Materiais. Por favor verifique.</source>
        <translation>ATTENTION! The Auto Text of the Purchase Order group, Purchasing tab, has not been entered in the Material Parameters. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não foi encontrado o cadastro de Processo de Notificação. Por favor verifique.</source>
        <translation>ATTENTION! The Notification Process record was not found. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO: Não existe dados para o Envio do email. Por favor verifique os parâmetros no Cadastro de Empresa.</source>
        <translation>ATTENTION: There is no data for sending the e-mail. Please check the parameters in the Company Register.</translation>
    </message>
    <message>
        <source>ATENÇÃO! O Remetente não foi informado no cadastro de Processo notificação. Por favor verifique.</source>
        <translation>ATTENTION! The Sender has not been entered in the Notification Process record. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra nos Parâmetros Materiais. Por favor verifique.</source>
        <translation>ATTENTION! The Auto Text of the Purchase Order group has not been entered in the Material Parameters. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! O fornecedor %1 não possui e-mail de Compras cadastrado. Por favor verifique.</source>
        <translation>ATTENTION! Supplier %1 has no Purchasing e-mail registered. Please check.</translation>
    </message>
    <message>
        <source>Arquivo: </source>
        <translation>File: </translation>
    </message>
    <message>
        <source> Processo: </source>
        <translation> Process: </translation>
    </message>
    <message>
        <source> Solicitação: </source>
        <translation> Request: </translation>
    </message>
    <message>
        <source>ATENÇÃO: Cada arquivo anexado deverá ter no máximo %1 Mb.</source>
        <translation>ATTENTION: Each attached file may have at most %1 Mb.</translation>
    </message>
    <message>
        <source>Os Arquivos abaixo não serão anexados.</source>
        <translation>The files below will not be attached.</translation>
    </message>
    <message>
        <source>ATENÇÃO: Erro ao gerar a notificação de email. Por favor tente novamente.</source>
        <translation>ATTENTION: Error generating the e-mail notification. Please try again.</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Formato Envio</source>
        <translation>Sending Format</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Enviar Orden(s) de Compra</source>
        <translation>Send Purchase Order(s)</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Enviar a(s) orden(s) de compra</source>
        <translation>Send the purchase order(s)</translation>
    </message>
    <message>
        <source>Se&amp;lecionar Todos</source>
        <translation>Se&amp;lect All</translation>
    </message>
    <message>
        <source>Selecionar todos os fornecedores</source>
        <translation>Select all suppliers</translation>
    </message>
    <message>
        <source>Remetente</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !</source>
        <translation>You must specify the supplier(s) you want to send the purchase order to !</translation>
    </message>
    <message>
        <source>Deseja enviar o E-Mail para todos os fornecedores selecionados ?</source>
        <translation>Do you want to send the E-Mail to all selected suppliers ?</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>Could not save file %1.</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraHistorico</name>
    <message>
        <source>Histórico de Alterações Efetuadas</source>
        <translation>History of Changes Made</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Valor Anterior</source>
        <translation>Previous Value</translation>
    </message>
    <message>
        <source>Valor Novo</source>
        <translation>New Value</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraObservacao</name>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Observações e Histórico</source>
        <translation>Remarks and History</translation>
    </message>
    <message>
        <source>Observações &amp;Proposta</source>
        <translation>Pr&amp;oposal Remarks</translation>
    </message>
    <message>
        <source>Observações &amp;Fornecedor</source>
        <translation>&amp;Supplier Remarks</translation>
    </message>
    <message>
        <source>&amp;Histórico Alterações Materiais</source>
        <translation>Material Change &amp;History</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Prints the verification report</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Valor Anterior</source>
        <translation>Previous Value</translation>
    </message>
    <message>
        <source>Valor Novo</source>
        <translation>New Value</translation>
    </message>
    <message>
        <source>Observações</source>
        <translation>Remarks</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraUltimasCompras</name>
    <message>
        <source>Detalhes</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Qtde Solicitada</source>
        <translation>Requested Qty</translation>
    </message>
    <message>
        <source>Últimas Compras</source>
        <translation>Latest Purchases</translation>
    </message>
    <message>
        <source>Estoque</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>Quantidades Ajustadas</source>
        <translation>Adjusted Quantities</translation>
    </message>
    <message>
        <source>Alterar</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Alterar Remessa</source>
        <translation>Edit Shipment</translation>
    </message>
    <message>
        <source>Nenhuma compra registrada para o material.</source>
        <translation>No purchases recorded for the material.</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid</name>
    <message>
        <source>Banco de dados não encontrado.</source>
        <translation>Database not found.</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid</name>
    <message>
        <source>Coluna sem campo para ordenar.</source>
        <translation>Column has no field to sort by.</translation>
    </message>
    <message>
        <source>A grade não mostra uma consulta.</source>
        <translation>The grid does not show a query.</translation>
    </message>
</context>
<context>
    <name>TOrderDocument</name>
    <message>
        <source>Ordem de Compra</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>Ordem de Compra Nº %1 - %2 (continuação)</source>
        <translation>Purchase Order No. %1 - %2 (continued)</translation>
    </message>
    <message>
        <source>ORDEM DE COMPRA</source>
        <translation>PURCHASE ORDER</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Processo:</source>
        <translation>Process:</translation>
    </message>
    <message>
        <source>Faturar para:</source>
        <translation>Bill to:</translation>
    </message>
    <message>
        <source>Ordem de Compra Nº</source>
        <translation>Purchase Order No.</translation>
    </message>
    <message>
        <source>CEP: %1</source>
        <translation>ZIP: %1</translation>
    </message>
    <message>
        <source>Fone: %1</source>
        <translation>Phone: %1</translation>
    </message>
    <message>
        <source>Fax: %1</source>
        <translation>Fax: %1</translation>
    </message>
    <message>
        <source>E-mail: %1</source>
        <translation>E-mail: %1</translation>
    </message>
    <message>
        <source>CNPJ: %1</source>
        <translation>CNPJ: %1</translation>
    </message>
    <message>
        <source>I.E.: %1</source>
        <translation>I.E.: %1</translation>
    </message>
    <message>
        <source>Fornecedor:</source>
        <translation>Supplier:</translation>
    </message>
    <message>
        <source>Endereço:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Bairro:</source>
        <translation>District:</translation>
    </message>
    <message>
        <source>Cidade:</source>
        <translation>City:</translation>
    </message>
    <message>
        <source>CEP:</source>
        <translation>ZIP:</translation>
    </message>
    <message>
        <source>CPF:</source>
        <translation>CPF:</translation>
    </message>
    <message>
        <source>CNPJ:</source>
        <translation>CNPJ:</translation>
    </message>
    <message>
        <source>Inscr. Estadual:</source>
        <translation>State Reg.:</translation>
    </message>
    <message>
        <source>Fone:</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>Fax:</source>
        <translation>Fax:</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>Vendedor(a):</source>
        <translation>Salesperson:</translation>
    </message>
    <message>
        <source>Frete:</source>
        <translation>Freight:</translation>
    </message>
    <message>
        <source>Prazo de Entrega:</source>
        <translation>Delivery Time:</translation>
    </message>
    <message>
        <source>Moeda:</source>
        <translation>Currency:</translation>
    </message>
    <message>
        <source>Condição de Pagamento:</source>
        <translation>Payment Condition:</translation>
    </message>
    <message>
        <source>Local de Entrega:</source>
        <translation>Delivery Location:</translation>
    </message>
    <message>
        <source>Observação:</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>Empenho:</source>
        <translation>Commitment:</translation>
    </message>
    <message>
        <source>Conta Contábil:</source>
        <translation>Ledger Account:</translation>
    </message>
    <message>
        <source>Solicitação:</source>
        <translation>Request:</translation>
    </message>
    <message>
        <source>Qtde:</source>
        <translation>Qty:</translation>
    </message>
    <message>
        <source>Solicitante:</source>
        <translation>Requester:</translation>
    </message>
    <message>
        <source>Objeto Custo:</source>
        <translation>Cost Object:</translation>
    </message>
    <message>
        <source>Aprovado Eletronicamente por:</source>
        <translation>Electronically Approved by:</translation>
    </message>
    <message>
        <source>Data Vencimento</source>
        <translation>Due Date</translation>
    </message>
    <message>
        <source>Dias Vencimento</source>
        <translation>Days Until Due</translation>
    </message>
    <message>
        <source>Parcelas</source>
        <translation>Installments</translation>
    </message>
    <message>
        <source>Parcela</source>
        <translation>Inst. No.</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO</source>
        <translation>READ THE GENERAL SUPPLY CONDITIONS CAREFULLY</translation>
    </message>
    <message>
        <source>Ordem de Compra Aprovada Eletronicamente por: </source>
        <translation>Purchase Order Electronically Approved by: </translation>
    </message>
    <message>
        <source>Comprador(a):</source>
        <translation>Buyer:</translation>
    </message>
    <message>
        <source>Korva - Compra de Suprimentos</source>
        <translation>Korva - Purchase of Supplies</translation>
    </message>
    <message>
        <source>Emissão: </source>
        <translation>Issued: </translation>
    </message>
    <message>
        <source>Página: </source>
        <translation>Page: </translation>
    </message>
</context>
<context>
    <name>ValorizacaoMaterial</name>
    <message>
        <source>Tipo imposto inválido. Os valores permitidos são &quot;%&quot; e &quot;$&quot; !</source>
        <translation>Invalid tax type. The allowed values are &quot;%&quot; and &quot;$&quot;!</translation>
    </message>
    <message>
        <source>A unidade de medida informada não está cadastrada para o material </source>
        <translation>The unit of measure entered is not registered for material </translation>
    </message>
    <message>
        <source>Por favor informe uma unidade válida ou cadastre-a no Cadastro de Materiais, aba Compras , grupo Conversão de Unidades!</source>
        <translation>Please enter a valid unit or register it in the Material Register, Purchasing tab, Unit Conversion group!</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Valor Unitário</source>
        <translation>Unit Price</translation>
    </message>
    <message>
        <source>IPI</source>
        <translation>IPI</translation>
    </message>
    <message>
        <source>ICMS</source>
        <translation>ICMS</translation>
    </message>
    <message>
        <source>ICMS ST</source>
        <translation>ICMS ST</translation>
    </message>
    <message>
        <source>Desconto</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>Acréscimo</source>
        <translation>Surcharge</translation>
    </message>
    <message>
        <source>Valores negativos não são permitidos: %1 do fornecedor %2.</source>
        <translation>Negative values are not allowed: %1 of supplier %2.</translation>
    </message>
    <message>
        <source>O valor total do item do fornecedor %1 ficaria negativo. Verifique o desconto informado.</source>
        <translation>The item total of supplier %1 would be negative. Please check the discount entered.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. Por favor verifique.</source>
        <translation>ATTENTION! There are already tracked item(s) and inserting an untracked item is not allowed. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item rastreado. Por favor verifique.</source>
        <translation>ATTENTION! There are already untracked item(s) and inserting a tracked item is not allowed. Please check.</translation>
    </message>
    <message>
        <source>Não é possível alterar o valor do item, pois o mesmo é de origem de um contrato!</source>
        <translation>The value of the item cannot be changed, as it comes from a contract!</translation>
    </message>
    <message>
        <source>Não é possível alterar os dados, a cotação está encerrada!</source>
        <translation>The data cannot be changed, the quotation is closed!</translation>
    </message>
</context>
<context>
    <name>korva::TF_CondicaoPagamentoCompra</name>
    <message>
        <source>Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! </source>
        <translation>Attention! This supplier is deactivated in the system. Check the Entity Register! </translation>
    </message>
    <message>
        <source>Condições Pagamento</source>
        <translation>Payment Conditions</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Globais</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Desconto(%)</source>
        <translation>Discount(%)</translation>
    </message>
</context>
<context>
    <name>korva::TF_CondicaoPagamentoCompraDetalhe</name>
    <message>
        <source>Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! </source>
        <translation>Attention! This supplier is deactivated in the system. Check the Entity Register! </translation>
    </message>
    <message>
        <source>Fornecedor inexistente ou inativo!</source>
        <translation>Supplier does not exist or is inactive!</translation>
    </message>
    <message>
        <source>Atenção! Forma de Pagamento não cadatrada!</source>
        <translation>Attention! Payment method not registered!</translation>
    </message>
    <message>
        <source>Atenção! Não é permitido selecionar Gerar Adiantamento em Condição de Pagamento diferente de à vista</source>
        <translation>Attention! Generate Advance cannot be selected for a Payment Condition other than cash</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Do you want to delete the record?</translation>
    </message>
    <message>
        <source>Soma do percentual das parcelas não atingiu 100%</source>
        <translation>The sum of the installment percentages did not reach 100%</translation>
    </message>
    <message>
        <source>Detalhes Condição Pagamento</source>
        <translation>Payment Condition Details</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Desconto</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Parcelas</source>
        <translation>Installments</translation>
    </message>
    <message>
        <source>Inclui Itens Pedido</source>
        <translation>Add Order Items</translation>
    </message>
    <message>
        <source>Exclui Itens Pedido</source>
        <translation>Remove Order Items</translation>
    </message>
    <message>
        <source>Forma Pagamento</source>
        <translation>Payment Method</translation>
    </message>
    <message>
        <source>Percentual</source>
        <translation>Percentage</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Gerar Adiantamento</source>
        <translation>Generate Advance</translation>
    </message>
</context>
<context>
    <name>korva::TF_Consult_Form5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Show the details of the selected item</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Print the query data</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>C&amp;hart</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Show the query chart</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompra</name>
    <message>
        <source>Compra de Suprimentos</source>
        <translation>Purchase of Supplies</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>En&amp;viar O.C.</source>
        <translation>Se&amp;nd P.O.</translation>
    </message>
    <message>
        <source>Enviar a(s) orden(s) de compra do processo selecionado</source>
        <translation>Send the purchase order(s) of the selected process</translation>
    </message>
    <message>
        <source>Histórico Prorrogação</source>
        <translation>Extension History</translation>
    </message>
    <message>
        <source>Histórico de Prorrogação do processo selecionado</source>
        <translation>Extension history of the selected process</translation>
    </message>
    <message>
        <source>Enviar O.C.</source>
        <translation>Send P.O.</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>a</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Pendente</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Liberado Aprovação</source>
        <translation>Released for Approval</translation>
    </message>
    <message>
        <source>Aprovado</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>Reprovado</source>
        <translation>Rejected</translation>
    </message>
    <message>
        <source>Aguardando Recebimento</source>
        <translation>Awaiting Receipt</translation>
    </message>
    <message>
        <source>Recebidas</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>Baixadas</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Informe a empresa.</source>
        <translation>Enter the company.</translation>
    </message>
    <message>
        <source>Empresa não encontrada: %1.</source>
        <translation>Company not found: %1.</translation>
    </message>
    <message>
        <source>Erro ao comunicar com o servidor referente ao Processo WEB!</source>
        <translation>Error communicating with the server about the WEB process!</translation>
    </message>
    <message>
        <source>Solicitações</source>
        <translation>Requests</translation>
    </message>
    <message>
        <source>Solicitações de compra</source>
        <translation>Purchase requests</translation>
    </message>
    <message>
        <source>Solicitação de Compra</source>
        <translation>Purchase Request</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompraDetalhe</name>
    <message>
        <source>Código: </source>
        <translation>Code: </translation>
    </message>
    <message>
        <source>Descrição: </source>
        <translation>Description: </translation>
    </message>
    <message>
        <source>Solicitante: </source>
        <translation>Requester: </translation>
    </message>
    <message>
        <source>Marca Solicitada: </source>
        <translation>Requested Brand: </translation>
    </message>
    <message>
        <source>Valor Ideal</source>
        <translation>Ideal Value</translation>
    </message>
    <message>
        <source> menor que o ideal</source>
        <translation> below the ideal</translation>
    </message>
    <message>
        <source> maior que o ideal</source>
        <translation> above the ideal</translation>
    </message>
    <message>
        <source>Deseja excluir o participante </source>
        <translation>Do you want to remove the participant </translation>
    </message>
    <message>
        <source>Excluindo participante. Por favor aguarde...</source>
        <translation>Removing participant. Please wait...</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Qtde</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>Und</source>
        <translation>UoM</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Últimas compras e créditos do material</source>
        <translation>Latest purchases and credits of the material</translation>
    </message>
    <message>
        <source>Detalhes Compra de Suprimentos</source>
        <translation>Purchase of Supplies Details</translation>
    </message>
    <message>
        <source>Localiza</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Atualiza Tela</source>
        <translation>Refresh Screen</translation>
    </message>
    <message>
        <source>Enviar Convites</source>
        <translation>Send Invitations</translation>
    </message>
    <message>
        <source>Enviar convites da orden de compra </source>
        <translation>Send invitations for purchase order </translation>
    </message>
    <message>
        <source>&amp;Reabrir Compra</source>
        <translation>&amp;Reopen Purchase</translation>
    </message>
    <message>
        <source>Limpar Venced&amp;or</source>
        <translation>C&amp;lear Winner</translation>
    </message>
    <message>
        <source>&amp;Fechar Compra</source>
        <translation>&amp;Close Purchase</translation>
    </message>
    <message>
        <source>&amp;Obter Vencedor</source>
        <translation>&amp;Get Winner</translation>
    </message>
    <message>
        <source>Data Abertura</source>
        <translation>Opening Date</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Local Entrega</source>
        <translation>Delivery Location</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>Redespacho</source>
        <translation>Reshipment</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Inicio dos Fornecedores</source>
        <translation>Go to First Supplier</translation>
    </message>
    <message>
        <source>Final dos Fornecedores</source>
        <translation>Go to Last Supplier</translation>
    </message>
    <message>
        <source>Incluir Solicitação</source>
        <translation>Add Request</translation>
    </message>
    <message>
        <source>Excluir Solicitação</source>
        <translation>Remove Request</translation>
    </message>
    <message>
        <source>Incluir Participante</source>
        <translation>Add Participant</translation>
    </message>
    <message>
        <source>BRC</source>
        <translation>BRC</translation>
    </message>
    <message>
        <source>Carregando dados. Por favor aguarde...</source>
        <translation>Loading data. Please wait...</translation>
    </message>
    <message>
        <source>Processo Compra</source>
        <translation>Purchase Process</translation>
    </message>
    <message>
        <source>Este fornecedor não poderá ser o vencedor, pois não foram digitados os valores para o mesmo !</source>
        <translation>This supplier cannot be the winner, because no values were entered for it !</translation>
    </message>
    <message>
        <source>Impresso</source>
        <translation>Printed</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>Imprimir Proposta</source>
        <translation>Print Proposal</translation>
    </message>
    <message>
        <source>Imprimir a Proposta Compra</source>
        <translation>Print the purchase proposal</translation>
    </message>
    <message>
        <source>Enviar Proposta</source>
        <translation>Send Proposal</translation>
    </message>
    <message>
        <source>Enviar por E-mail a Proposta Compra</source>
        <translation>Send the purchase proposal by e-mail</translation>
    </message>
    <message>
        <source>Enviar Convite</source>
        <translation>Send Invitation</translation>
    </message>
    <message>
        <source>Enviar Convite por E-mail da Proposta Compra</source>
        <translation>Send the purchase proposal invitation by e-mail</translation>
    </message>
    <message>
        <source>ATENÇÃO: Não existe(m) Fornecedor(es) Selecionado(s).</source>
        <translation>ATTENTION: No supplier(s) selected.</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios</name>
    <message>
        <source>Atenção! É obrigatório informar o Banco! Por favor, verifique!!</source>
        <translation>Attention! The Bank is required! Please check!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar a Agência! Por favor, verifique!!</source>
        <translation>Attention! The Branch is required! Please check!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar o Digito da Agência! Por favor, verifique!!</source>
        <translation>Attention! The Branch Check Digit is required! Please check!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar a Conta! Por favor, verifique!!</source>
        <translation>Attention! The Account is required! Please check!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar o Digito da Conta! Por favor, verifique!!</source>
        <translation>Attention! The Account Check Digit is required! Please check!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!</source>
        <translation>Attention! The Pix Key Type is required! Please check!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!</source>
        <translation>Attention! The Pix Key is required! Please check!!</translation>
    </message>
    <message>
        <source>Padrão tipo chave E-mail está incorreto! Por favor, verifique!</source>
        <translation>The format of the E-mail key is incorrect! Please check!</translation>
    </message>
    <message>
        <source>Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!</source>
        <translation>The format of the CPF/CNPJ key is incorrect! Please check!</translation>
    </message>
    <message>
        <source>Chave Pix CPF/CNPJ inválida: os dígitos verificadores não conferem! Por favor, verifique!</source>
        <translation>Invalid CPF/CNPJ Pix Key: the check digits do not match! Please check!</translation>
    </message>
    <message>
        <source>Padrão tipo chave Telefone está incorreto! Por favor, verifique!</source>
        <translation>The format of the Phone key is incorrect! Please check!</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompraEnviarOrdemCompra</name>
    <message>
        <source>Impresso</source>
        <translation>Printed</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompraObservacao</name>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Valor Anterior</source>
        <translation>Previous Value</translation>
    </message>
    <message>
        <source>Valor Novo</source>
        <translation>New Value</translation>
    </message>
    <message>
        <source>Observações</source>
        <translation>Remarks</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompraUltimasCompras</name>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Nota Entrada</source>
        <translation>Inbound Invoice</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Und</source>
        <translation>UoM</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Código Empresa</source>
        <translation>Company Code</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Warehouse</translation>
    </message>
    <message>
        <source>Participante</source>
        <translation>Participant</translation>
    </message>
    <message>
        <source>Qtde Ajustada</source>
        <translation>Adjusted Qty</translation>
    </message>
    <message>
        <source>Justiticativa</source>
        <translation>Justification</translation>
    </message>
</context>
<context>
    <name>korva::TF_DetailGridBase</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Save and insert a record</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Save and close the screen</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Grava e insere um novo registro</source>
        <translation>Saves and inserts a new record</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Saves and closes the screen</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Do you want to delete the record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Data changed. Do you want to save the record?</translation>
    </message>
</context>
<context>
    <name>korva::TF_Detalhe_Solicitacao_Compra2_Novo</name>
    <message>
        <source>Detalhe Solicitação de Compra</source>
        <translation>Purchase Request Details</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Solicitação</source>
        <translation>Request</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Tipo Solicitação</source>
        <translation>Request Type</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Qtde</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Brand</translation>
    </message>
    <message>
        <source>Prev. Entrega</source>
        <translation>Exp. Delivery</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Solicitante</source>
        <translation>Requester</translation>
    </message>
    <message>
        <source>Uso Interno</source>
        <translation>Internal Use</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Warehouse</translation>
    </message>
    <message>
        <source>Ordem Serviço</source>
        <translation>Service Order</translation>
    </message>
    <message>
        <source>Atual</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Mínimo</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Máximo</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Mês atual</source>
        <translation>Current month</translation>
    </message>
    <message>
        <source>Mês anterior</source>
        <translation>Previous month</translation>
    </message>
    <message>
        <source>Consumo Médio</source>
        <translation>Average Consumption</translation>
    </message>
    <message>
        <source>Solicitações Pendentes</source>
        <translation>Pending Requests</translation>
    </message>
    <message>
        <source>Ordens Pendentes</source>
        <translation>Pending Orders</translation>
    </message>
    <message>
        <source>Preço da última compra</source>
        <translation>Last purchase price</translation>
    </message>
    <message>
        <source>Objeto Custo</source>
        <translation>Cost Object</translation>
    </message>
    <message>
        <source>Estoque</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>Aplicação Direta</source>
        <translation>Direct Use</translation>
    </message>
    <message>
        <source>Prioridade Compra?</source>
        <translation>Purchase Priority?</translation>
    </message>
    <message>
        <source>Classificação Consumo</source>
        <translation>Consumption Classification</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Ledger Account</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Commitment</translation>
    </message>
    <message>
        <source>Geral</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Anexos</source>
        <translation>Attachments</translation>
    </message>
    <message>
        <source>Adiciona Anexo</source>
        <translation>Add Attachment</translation>
    </message>
    <message>
        <source>Exclui Anexo</source>
        <translation>Remove Attachment</translation>
    </message>
    <message>
        <source>Visualizar Anexo</source>
        <translation>View Attachment</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Nome Arquivo</source>
        <translation>File Name</translation>
    </message>
    <message>
        <source>Envia p/ Fornecedor</source>
        <translation>Send to Supplier</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>ATENÇÃO: O almoxarifado </source>
        <translation>ATTENTION: Warehouse </translation>
    </message>
    <message>
        <source> não pertence a empresa </source>
        <translation> does not belong to company </translation>
    </message>
    <message>
        <source>, ou não pertence ao material </source>
        <translation>, or does not belong to material </translation>
    </message>
    <message>
        <source>! Por favor, verifique! </source>
        <translation>! Please check! </translation>
    </message>
    <message>
        <source>Operação não permitida! Almoxarifado </source>
        <translation>Operation not allowed! Warehouse </translation>
    </message>
    <message>
        <source> desativado para o Material </source>
        <translation> is disabled for Material </translation>
    </message>
    <message>
        <source>! Verifique o cadastro de Materiais!</source>
        <translation>! Check the Material register!</translation>
    </message>
    <message>
        <source>Para o material informado, o tipo de Aplicação deve ser Direta.</source>
        <translation>For the material entered, the use type must be Direct.</translation>
    </message>
    <message>
        <source>Material imcompatível com o tipo de solicitação!<byte value="xd"/>Para o tipo de soliticação ESTOQUE, somente serão aceitos materiais de estoque.</source>
        <translation>Material incompatible with the request type!<byte value="xd"/>For the STOCK request type, only stock materials are accepted.</translation>
    </message>
    <message>
        <source>Material não cadastrado para o almoxarifado informado ou não Existente !</source>
        <translation>Material not registered for the warehouse entered or nonexistent !</translation>
    </message>
    <message>
        <source>Material não Existente !</source>
        <translation>Nonexistent material !</translation>
    </message>
    <message>
        <source>Usuário conectado não tem permissão para solicitar compra deste Material. Verificar permissão &quot;Solicitar Compra&quot; no cadastro de grupos de Família! !</source>
        <translation>The logged-in user is not allowed to request the purchase of this Material. Check the &quot;Request Purchase&quot; permission in the Family groups register! !</translation>
    </message>
    <message>
        <source>ATENÇÃO: O Material informado não possui um estoque padrão cadastrado !</source>
        <translation>ATTENTION: The Material entered has no default stock registered !</translation>
    </message>
    <message>
        <source>ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! </source>
        <translation>ATTENTION: According to this material&apos;s identification, it is not released for purchase ! </translation>
    </message>
    <message>
        <source>Não será possível comprar este material, pois o grupo do mesmo está desativado! <byte value="xd"/>(FAMILIA = </source>
        <translation>This material cannot be purchased, as its group is disabled! <byte value="xd"/>(FAMILY = </translation>
    </message>
    <message>
        <source>Almoxarifado não cadastrado ou inativo no Sistema!</source>
        <translation>Warehouse not registered or inactive in the System!</translation>
    </message>
    <message>
        <source>É necessário informar o Empenho !</source>
        <translation>You must enter the Commitment !</translation>
    </message>
    <message>
        <source>Precisa digitar Solicitante !</source>
        <translation>You must enter the Requester !</translation>
    </message>
    <message>
        <source>Atenção! A Previsão de Entrega deve ser preenchida. Por favor, verifique!</source>
        <translation>Attention! The Expected Delivery must be filled in. Please check!</translation>
    </message>
    <message>
        <source>A data de solicitação (%1)<byte value="xd"/>não pode ser maior do que a<byte value="xd"/>data prevista para entrega (%2).</source>
        <translation>The request date (%1)<byte value="xd"/>cannot be later than the<byte value="xd"/>expected delivery date (%2).</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo %1</source>
        <translation>Could not read file %1</translation>
    </message>
    <message>
        <source>Deseja excluir o arquivo?</source>
        <translation>Do you want to remove the file?</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1</source>
        <translation>Could not save file %1</translation>
    </message>
    <message>
        <source>Objeto de Custo Inexistente !</source>
        <translation>Cost object does not exist!</translation>
    </message>
    <message>
        <source>Objeto de Custo não esta Ativo!!</source>
        <translation>Cost object is not active!!</translation>
    </message>
    <message>
        <source>Conta contábil inexistente !</source>
        <translation>Accounting account does not exist!</translation>
    </message>
    <message>
        <source>Empenho Inexistente !</source>
        <translation>Commitment does not exist!</translation>
    </message>
    <message>
        <source>Empenho Desativado!!</source>
        <translation>Commitment deactivated!!</translation>
    </message>
    <message>
        <source>Código conta contábil informado não existe</source>
        <translation>The accounting account code entered does not exist</translation>
    </message>
    <message>
        <source>Conta contábil inválida para esta empresa</source>
        <translation>Accounting account not valid for this company</translation>
    </message>
    <message>
        <source>Conta contábil inválida para o material informado (Material: </source>
        <translation>Accounting account not valid for the material entered (Material: </translation>
    </message>
    <message>
        <source>Só serão permitidas o uso das contas contábeis configuradas na aba &quot;Consumo&quot; do cadastro do grupo deste material(Grupo: </source>
        <translation>Only the accounting accounts set up on the &quot;Consumo&quot; tab of this material&apos;s group record are allowed(Group: </translation>
    </message>
    <message>
        <source>Usuário não tem Permissão para esta Empresa! - Verifique!</source>
        <translation>User has no permission for this company! - Please check!</translation>
    </message>
    <message>
        <source>Funcionário Inexistente !</source>
        <translation>Employee does not exist!</translation>
    </message>
    <message>
        <source>Ordem de Serviço Inexistente ou Encerrada!</source>
        <translation>Service order does not exist or is closed!</translation>
    </message>
</context>
<context>
    <name>korva::TF_EntryGrid2</name>
    <message>
        <source>Permissões</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
</context>
<context>
    <name>korva::TF_EntryGrid5</name>
    <message>
        <source>&amp;Localiza</source>
        <translation>F&amp;ind</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Search</translation>
    </message>
</context>
<context>
    <name>korva::TF_EntryGridBase</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Creates a new record</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Edits the current record</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Deletes the current record</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filters the data</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Prints the verification report</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listing </translation>
    </message>
    <message>
        <source>Total: %1 (filtrados)</source>
        <translation>Total: %1 (filtered)</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Total: %1</translation>
    </message>
</context>
<context>
    <name>korva::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy Technical Details</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Banco de dados não encontrado.</source>
        <translation>Database not found.</translation>
    </message>
</context>
<context>
    <name>korva::TF_FiltroGlobal</name>
    <message>
        <source>Campos disponíveis</source>
        <translation>Available Fields</translation>
    </message>
    <message>
        <source>Critério</source>
        <translation>Criterion</translation>
    </message>
    <message>
        <source>Operadores</source>
        <translation>Operators</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Equal</translation>
    </message>
    <message>
        <source>Diferente</source>
        <translation>Not Equal</translation>
    </message>
    <message>
        <source>Menor</source>
        <translation>Less</translation>
    </message>
    <message>
        <source>Menor ou Igual</source>
        <translation>Less or Equal</translation>
    </message>
    <message>
        <source>Maior</source>
        <translation>Greater</translation>
    </message>
    <message>
        <source>Maior ou Igual</source>
        <translation>Greater or Equal</translation>
    </message>
    <message>
        <source>Abre Parênteses</source>
        <translation>Open Parenthesis</translation>
    </message>
    <message>
        <source>Fecha Parênteses</source>
        <translation>Close Parenthesis</translation>
    </message>
    <message>
        <source>E</source>
        <translation>AND</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>OR</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection Criteria</translation>
    </message>
    <message>
        <source>Classificar por</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Sorting</translation>
    </message>
    <message>
        <source>Valor igual a</source>
        <translation>Value equal to</translation>
    </message>
    <message>
        <source>Diferente de</source>
        <translation>Not equal to</translation>
    </message>
    <message>
        <source>Menor que</source>
        <translation>Less than</translation>
    </message>
    <message>
        <source>Menor ou igual a</source>
        <translation>Less than or equal to</translation>
    </message>
    <message>
        <source>Maior que</source>
        <translation>Greater than</translation>
    </message>
    <message>
        <source>Maior ou igual a</source>
        <translation>Greater than or equal to</translation>
    </message>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;Limpar</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>&amp;Restaurar</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Adiciona &gt;&gt;</source>
        <translation>&amp;Add &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Remove</source>
        <translation>&lt;&lt; &amp;Remove</translation>
    </message>
    <message>
        <source>Decrescente</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>Selecione um campo disponível!</source>
        <translation>Select an available field!</translation>
    </message>
    <message>
        <source>Nenhum campo foi selecionado !</source>
        <translation>No field has been selected!</translation>
    </message>
    <message>
        <source>Valor Inicial</source>
        <translation>Initial Value</translation>
    </message>
    <message>
        <source>Valor Final</source>
        <translation>Final Value</translation>
    </message>
</context>
<context>
    <name>korva::TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Incluir</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Campo inválido no critério: &quot;%1&quot;</source>
        <translation>Invalid field in the criterion: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Operador inválido no critério: &quot;%1&quot;</source>
        <translation>Invalid operator in the criterion: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Conector inválido no critério: &quot;%1&quot;</source>
        <translation>Invalid connector in the criterion: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>Error in the selection criteria!</translation>
    </message>
</context>
<context>
    <name>korva::TF_FormBase</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a Title&gt;</translation>
    </message>
</context>
<context>
    <name>korva::TF_Historico_Consumo_Compras</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Ano Sol.</source>
        <translation>Req. Year</translation>
    </message>
    <message>
        <source>Nº Sol.</source>
        <translation>Req. No.</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Consulta e Impressão de Solicitações de Compra</source>
        <translation>Purchase Request Query and Printing</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>a</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Solicitações</source>
        <translation>Requests</translation>
    </message>
    <message>
        <source>&amp;Consultar</source>
        <translation>&amp;Query</translation>
    </message>
    <message>
        <source>Selecionar tudo ...</source>
        <translation>Select all ...</translation>
    </message>
    <message>
        <source>&lt; Todos &gt;</source>
        <translation>&lt; All &gt;</translation>
    </message>
    <message>
        <source>&lt; Todas &gt;</source>
        <translation>&lt; All &gt;</translation>
    </message>
    <message>
        <source>Data Inicial ou Data Final não pode ser nula !</source>
        <translation>Start Date or End Date cannot be empty !</translation>
    </message>
    <message>
        <source>Data Inicial não pode ser maior que Data Final !</source>
        <translation>Start Date cannot be later than End Date !</translation>
    </message>
    <message>
        <source>É necessário selecionar as solicitações !</source>
        <translation>You must select the requests !</translation>
    </message>
    <message>
        <source>Não Houve Compras no Período de </source>
        <translation>There were no purchases in the period from </translation>
    </message>
    <message>
        <source> à </source>
        <translation> to </translation>
    </message>
</context>
<context>
    <name>korva::TF_IdentificacaoCreditoPagar</name>
    <message>
        <source>Identificação Crédito Fornecedor</source>
        <translation>Supplier Credit Identification</translation>
    </message>
</context>
<context>
    <name>korva::TF_IdentificacaoCreditoPagarDetalhe</name>
    <message>
        <source>ATENÇÃO: O Total líquido dos títulos, ultrapassa o valor do crédito !</source>
        <translation>ATTENTION: The net total of the bills exceeds the credit amount !</translation>
    </message>
    <message>
        <source>Detalhes Crédito Fornecedor</source>
        <translation>Supplier Credit Details</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Tipo Baixa</source>
        <translation>Settlement Type</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Valor Pendente</source>
        <translation>Pending Amount</translation>
    </message>
    <message>
        <source>Títulos</source>
        <translation>Bills</translation>
    </message>
    <message>
        <source>&amp;Critério</source>
        <translation>&amp;Criterion</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Número Título</source>
        <translation>Bill Number</translation>
    </message>
    <message>
        <source>Código Barras</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>&amp;Baixar</source>
        <translation>&amp;Settle</translation>
    </message>
    <message>
        <source>Baixar(&amp;Detalhes)</source>
        <translation>Settle(&amp;Details)</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Exclui</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Título</source>
        <translation>Bill</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Bruto</source>
        <translation>Gross</translation>
    </message>
    <message>
        <source>Acréscimos</source>
        <translation>Surcharges</translation>
    </message>
    <message>
        <source>Descontos</source>
        <translation>Discounts</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Net</translation>
    </message>
</context>
<context>
    <name>korva::TF_Loading</name>
    <message>
        <source>Por favor aguarde. Processanando as informações...</source>
        <translation>Please wait. Processing the information...</translation>
    </message>
    <message>
        <source>por favor aguarde</source>
        <translation>please wait</translation>
    </message>
</context>
<context>
    <name>korva::TF_Notify</name>
    <message>
        <source>Não foi possível abrir o arquivo &quot;%1&quot;: o caminho não é absoluto.</source>
        <translation>Could not open file &quot;%1&quot;: the path is not absolute.</translation>
    </message>
    <message>
        <source>Não foi possível abrir o arquivo &quot;%1&quot;: %2</source>
        <translation>Could not open file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Erro ao gerar Anexo Notificação. Erro: </source>
        <translation>Error generating the notification attachment. Error: </translation>
    </message>
    <message>
        <source>Erro ao gerar Notificação. Erro: </source>
        <translation>Error generating the notification. Error: </translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company Name</translation>
    </message>
    <message>
        <source>e-mail</source>
        <translation>e-mail</translation>
    </message>
    <message>
        <source>Notificação</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Enviar Notificação</source>
        <translation>Send Notification</translation>
    </message>
    <message>
        <source>Remetente</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Assunto</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Selecionar o Assunto</source>
        <translation>Select the Subject</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Destinatários</source>
        <translation>Recipients</translation>
    </message>
    <message>
        <source>Adicionar e-mail ao destinatário</source>
        <translation>Add e-mail to the recipient</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Anexo</source>
        <translation>Attachment</translation>
    </message>
    <message>
        <source>Anexar Arquivo</source>
        <translation>Attach File</translation>
    </message>
    <message>
        <source>Remover Anexo</source>
        <translation>Remove Attachment</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>ATENÇÃO: O Arquivo &quot; %1&quot; já foi anexado. Por favor verifique.</source>
        <translation>ATTENTION: The file &quot; %1&quot; has already been attached. Please check.</translation>
    </message>
    <message>
        <source>Arquivo não encontrado: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>É Necessário Informar uma Mensagem para a Entidade: </source>
        <translation>A message must be entered for the entity: </translation>
    </message>
    <message>
        <source>É Necessário Informar o Remetente para a Entidade: </source>
        <translation>The sender must be entered for the entity: </translation>
    </message>
    <message>
        <source>É Necessário Informar o Assunto para a Entidade: </source>
        <translation>The subject must be entered for the entity: </translation>
    </message>
    <message>
        <source>É Necessário informar o Email para a Entidade: </source>
        <translation>The e-mail must be entered for the entity: </translation>
    </message>
    <message>
        <source>Email Inválido para a Entidade: </source>
        <translation>Invalid e-mail for the entity: </translation>
    </message>
    <message>
        <source>Deseja Enviar as Notificações?</source>
        <translation>Do you want to send the notifications?</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique.</source>
        <translation>ATTENTION! No recipient(s) selected. Please check.</translation>
    </message>
    <message>
        <source>Notificações Geradas com Sucesso!</source>
        <translation>Notifications generated successfully!</translation>
    </message>
    <message>
        <source>Erro: </source>
        <translation>Error: </translation>
    </message>
</context>
<context>
    <name>korva::TF_PesquisaBase</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
</context>
<context>
    <name>korva::TF_PesquisaGlobal</name>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search Mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches anywhere in the field&apos;s content</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the beginning of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
</context>
<context>
    <name>korva::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the statuses, &quot;Active&quot; or &quot;Inactive&quot;!</translation>
    </message>
</context>
<context>
    <name>korva::TF_PesquisaWrapped</name>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Uppercase</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lowercase</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>E&amp;xact</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Data inválida: &quot;%1&quot;.
Informe a data no formato DD/MM/AAAA.</source>
        <translation>Invalid date: &quot;%1&quot;.
Enter the date as DD/MM/YYYY.</translation>
    </message>
    <message>
        <source>Número inválido: &quot;%1&quot;.
Informe o número com a vírgula decimal, por exemplo 1.234,5.</source>
        <translation>Invalid number: &quot;%1&quot;.
Enter the number with a decimal comma, for example 1.234,5.</translation>
    </message>
    <message>
        <source>Selecione uma coluna da lista para pesquisar.</source>
        <translation>Select a column of the list to search.</translation>
    </message>
</context>
<context>
    <name>korva::TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First Page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last Page</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Pagination</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Page Width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole Page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal Size</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>korva::TF_Print_Form</name>
    <message>
        <source>Relatorio</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>Pre&amp;view</translation>
    </message>
    <message>
        <source>Exibe o relatório no vídeo</source>
        <translation>Shows the report on screen</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprime o relatório</source>
        <translation>Prints the report</translation>
    </message>
    <message>
        <source>Fecha a tela</source>
        <translation>Closes the screen</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
</context>
<context>
    <name>korva::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Inconsistencies List</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
</context>
<context>
    <name>korva::TF_Rel_Historico_Consumo_Compras</name>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>CNPJ / CPF</source>
        <translation>CNPJ / CPF</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Prev. Ent.</source>
        <translation>Exp. Del.</translation>
    </message>
    <message>
        <source>Qtd. Req.</source>
        <translation>Req. Qty</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Contato:</source>
        <translation>Contact:</translation>
    </message>
    <message>
        <source>Telefone:</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>Ordem Compra:</source>
        <translation>Purchase Order:</translation>
    </message>
    <message>
        <source>Solicitação de Compras</source>
        <translation>Purchase Request</translation>
    </message>
    <message>
        <source>Solicitação:</source>
        <translation>Request:</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Solicitante:</source>
        <translation>Requester:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Material:</source>
        <translation>Material:</translation>
    </message>
    <message>
        <source>Grupo:</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>Família:</source>
        <translation>Family:</translation>
    </message>
    <message>
        <source>Data de Necessidade:</source>
        <translation>Required Date:</translation>
    </message>
    <message>
        <source>Quantidade:</source>
        <translation>Quantity:</translation>
    </message>
    <message>
        <source>ICMS Entrada:</source>
        <translation>Input ICMS:</translation>
    </message>
    <message>
        <source>IPI Entrada:</source>
        <translation>Input IPI:</translation>
    </message>
    <message>
        <source>ICMS Saída:</source>
        <translation>Output ICMS:</translation>
    </message>
    <message>
        <source>IPI Saída:</source>
        <translation>Output IPI:</translation>
    </message>
    <message>
        <source>Observação:</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>Consumo nos últimos 6 meses</source>
        <translation>Consumption in the last 6 months</translation>
    </message>
    <message>
        <source>Média de Consumo:</source>
        <translation>Average Consumption:</translation>
    </message>
    <message>
        <source>Est. Mínimo:</source>
        <translation>Min. Stock:</translation>
    </message>
    <message>
        <source>Qtd Estoque:</source>
        <translation>Stock Qty:</translation>
    </message>
    <message>
        <source>Lead Time:</source>
        <translation>Lead Time:</translation>
    </message>
    <message>
        <source>3 Últimas Compras</source>
        <translation>Last 3 Purchases</translation>
    </message>
    <message>
        <source>4 Últimas Solicitações</source>
        <translation>Last 4 Requests</translation>
    </message>
    <message>
        <source>Qtde Solicitada</source>
        <translation>Requested Qty</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>korva::TF_Relatorio_Default</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Report Title</translation>
    </message>
    <message>
        <source>Korva - Compra de Suprimentos</source>
        <translation>Korva - Purchase of Supplies</translation>
    </message>
    <message>
        <source>Emissão: </source>
        <translation>Issued: </translation>
    </message>
    <message>
        <source>Página: </source>
        <translation>Page: </translation>
    </message>
</context>
<context>
    <name>korva::TF_Single_Form</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Cerra la pantalla</source>
        <translation>Closes the screen</translation>
    </message>
    <message>
        <source>&amp;Salir</source>
        <translation>E&amp;xit</translation>
    </message>
</context>
<context>
    <name>korva::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>korva::TF_Solicitacao_Compra2_Novo</name>
    <message>
        <source>Não é possível realizar esta operação com um material bloqueado !</source>
        <translation>This operation cannot be performed with a blocked material !</translation>
    </message>
    <message>
        <source>&amp;Baixar</source>
        <translation>&amp;Write Off</translation>
    </message>
    <message>
        <source>&amp;Cancelar baixa</source>
        <translation>&amp;Cancel Write-off</translation>
    </message>
    <message>
        <source>Executar Consulta</source>
        <translation>Run Query</translation>
    </message>
    <message>
        <source>Solicitação de Compra</source>
        <translation>Purchase Request</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Aguardando Aprovação</source>
        <translation>Awaiting Approval</translation>
    </message>
    <message>
        <source>Aprovadas</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>Não Aprovadas</source>
        <translation>Not Approved</translation>
    </message>
    <message>
        <source>Em Compra</source>
        <translation>Being Purchased</translation>
    </message>
    <message>
        <source>Compradas</source>
        <translation>Purchased</translation>
    </message>
    <message>
        <source>Baixadas</source>
        <translation>Written Off</translation>
    </message>
    <message>
        <source>Executar consulta F9</source>
        <translation>Run query F9</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Solicitação(ões)</source>
        <translation>Request(s)</translation>
    </message>
    <message>
        <source>Baixar</source>
        <translation>Write Off</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Legenda</source>
        <translation>&amp;Legend</translation>
    </message>
    <message>
        <source>Limpar Solicitação(ões)</source>
        <translation>Clear Request(s)</translation>
    </message>
    <message>
        <source>Clique no registro e utilize Ctrl + A para seleção das solicitações</source>
        <translation>Click the record and use Ctrl + A to select the requests</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Nº Solicitação</source>
        <translation>Request No.</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Und.</source>
        <translation>UoM</translation>
    </message>
    <message>
        <source>Obj. de Custo</source>
        <translation>Cost Obj.</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Ledger Account</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Commitment</translation>
    </message>
    <message>
        <source>Família</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Data Aprovação</source>
        <translation>Approval Date</translation>
    </message>
    <message>
        <source>Usuário Aprovação</source>
        <translation>Approved By</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source>Tipo selecionado incorreto!! Selecione outro.</source>
        <translation>Incorrect type selected!! Select another one.</translation>
    </message>
    <message>
        <source>Selecione a(s) solicitação(ões) primeiro!</source>
        <translation>Select the request(s) first!</translation>
    </message>
    <message>
        <source>Deseja baixar o(s) registro(s) selecionado(s) ?</source>
        <translation>Do you want to write off the selected record(s) ?</translation>
    </message>
    <message>
        <source>Registro(s) não baixado(s)!</source>
        <translation>Record(s) not written off!</translation>
    </message>
    <message>
        <source>Registro(s) baixado(s)!!</source>
        <translation>Record(s) written off!!</translation>
    </message>
    <message>
        <source>Deseja cancelar a(s) baixa(s) deste(s) registro(s) ?</source>
        <translation>Do you want to cancel the write-off(s) of this/these record(s) ?</translation>
    </message>
    <message>
        <source>Baixa(s) cancelada(s)!</source>
        <translation>Write-off(s) cancelled!</translation>
    </message>
    <message>
        <source>Registro(s) cancelado(s)!!</source>
        <translation>Record(s) cancelled!!</translation>
    </message>
    <message>
        <source>Material não pertence ao almoxarifado informado, verifique!</source>
        <translation>Material does not belong to the warehouse entered, please check!</translation>
    </message>
    <message>
        <source>ATENÇÃO: Este material não possui uma unidade conversão default !</source>
        <translation>ATTENTION: This material has no default conversion unit !</translation>
    </message>
    <message>
        <source>ATENÇÃO: Este material não está liberado para compra.<byte value="xd"/>Por favor entre em contato com o Departamento de Compras.</source>
        <translation>ATTENTION: This material is not released for purchase.<byte value="xd"/>Please contact the Purchasing Department.</translation>
    </message>
    <message>
        <source>ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! </source>
        <translation>ATTENTION: According to this material&apos;s identification, it is not released for purchase ! </translation>
    </message>
    <message>
        <source>Não será possível comprar este material, pois o grupo do mesmo está desativado! <byte value="xd"/>(FAMILIA = </source>
        <translation>This material cannot be purchased, as its group is disabled! <byte value="xd"/>(FAMILY = </translation>
    </message>
    <message>
        <source>ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo informado !</source>
        <translation>ATTENTION: The current user is not allowed to use the Cost Object entered !</translation>
    </message>
    <message>
        <source>A quantidade deve ser maior ZERO !</source>
        <translation>The quantity must be greater than ZERO !</translation>
    </message>
    <message>
        <source>Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano de Contas! </source>
        <translation>Invalid Ledger Account, not belonging to the company or not visible in the Financial Module! It must be configured in the Chart of Accounts register! </translation>
    </message>
    <message>
        <source>Já existem Solicitações de Compra/Ordens de Compra pendentes deste material. Realmente deseja continuar? </source>
        <translation>There are already pending Purchase Requests/Purchase Orders for this material. Do you really want to continue? </translation>
    </message>
    <message>
        <source>Solicitação(ões) em processo de compra não pode(m) ser baixada(s): %1</source>
        <translation>Request(s) in a purchase process cannot be written off: %1</translation>
    </message>
    <message>
        <source>ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!</source>
        <translation>WARNING: No cost object set for the current user. Please check!</translation>
    </message>
    <message>
        <source>Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! </source>
        <translation>Cost object not allowed for this accounting account! Check the apportionment table! </translation>
    </message>
</context>
<context>
    <name>korva::TF_Solicitacao_Compra2_Novo_Legenda</name>
    <message>
        <source>Legenda</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Aguardando Aprovação</source>
        <translation>Awaiting Approval</translation>
    </message>
    <message>
        <source>Aprovadas</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>Não Aprovadas</source>
        <translation>Not Approved</translation>
    </message>
    <message>
        <source>Em Compra</source>
        <translation>Being Purchased</translation>
    </message>
    <message>
        <source>Compradas</source>
        <translation>Purchased</translation>
    </message>
    <message>
        <source>Baixadas</source>
        <translation>Written Off</translation>
    </message>
</context>
<context>
    <name>korva::TF_SolicitacoesPendentes</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Solicitações Pendentes</source>
        <translation>Pending Requests</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
</context>
<context>
    <name>korva::TFilter</name>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>korva::TOrderDocument</name>
    <message>
        <source>SEQ.</source>
        <translation>SEQ.</translation>
    </message>
    <message>
        <source>QTDE</source>
        <translation>QTY</translation>
    </message>
    <message>
        <source>UND</source>
        <translation>UOM</translation>
    </message>
    <message>
        <source>COD. INTERNO</source>
        <translation>INT. CODE</translation>
    </message>
    <message>
        <source>PRODUTO</source>
        <translation>PRODUCT</translation>
    </message>
    <message>
        <source>MARCA</source>
        <translation>BRAND</translation>
    </message>
    <message>
        <source>VALOR UNITÁRIO</source>
        <translation>UNIT PRICE</translation>
    </message>
    <message>
        <source>IPI</source>
        <translation>IPI</translation>
    </message>
    <message>
        <source>ICMS</source>
        <translation>ICMS</translation>
    </message>
    <message>
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message>
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
    <message>
        <source>Sub Total:</source>
        <translation>Subtotal:</translation>
    </message>
    <message>
        <source>Frete:</source>
        <translation>Freight:</translation>
    </message>
    <message>
        <source>IPI:</source>
        <translation>IPI:</translation>
    </message>
    <message>
        <source>ICMS:</source>
        <translation>ICMS:</translation>
    </message>
    <message>
        <source>ST:</source>
        <translation>ST:</translation>
    </message>
    <message>
        <source>Descontos:</source>
        <translation>Discounts:</translation>
    </message>
    <message>
        <source>Acréscimos:</source>
        <translation>Surcharges:</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Gerente</source>
        <translation>Manager</translation>
    </message>
    <message>
        <source>Aprovação</source>
        <translation>Approval</translation>
    </message>
</context>
<context>
    <name>korva::TReport</name>
    <message>
        <source>Não foi possível iniciar a impressão do relatório.</source>
        <translation>Could not start printing the report.</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>korva::purchasing</name>
    <message>
        <source>Valor unitário das últimas compras</source>
        <translation>Unit price of the latest purchases</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Observações e Histórico do Processo </source>
        <translation>Remarks and History of Process </translation>
    </message>
    <message>
        <source>Pag.: </source>
        <translation>Page: </translation>
    </message>
    <message>
        <source>Fornecedor:</source>
        <translation>Supplier:</translation>
    </message>
    <message>
        <source>Histórico Alterações Materiais</source>
        <translation>Material Change History</translation>
    </message>
    <message>
        <source>Observações Proposta</source>
        <translation>Proposal Remarks</translation>
    </message>
    <message>
        <source>Observações Fornecedor</source>
        <translation>Supplier Remarks</translation>
    </message>
    <message>
        <source>Total USD:</source>
        <translation>Total USD:</translation>
    </message>
    <message>
        <source>Total GS:</source>
        <translation>Total GS:</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
</context>
<context>
    <name>korva::purchasing::ComandosValorizacao</name>
    <message>
        <source>O material %1 não faz mais parte da cotação deste fornecedor. Atualize a tela e digite novamente.</source>
        <translation>Material %1 is no longer part of this supplier&apos;s quotation. Refresh the screen and type it again.</translation>
    </message>
</context>
<context>
    <name>korva::purchasing::ProposalReport</name>
    <message>
        <source>ITEM</source>
        <translation>ITEM</translation>
    </message>
    <message>
        <source>PRODUTO</source>
        <translation>PRODUCT</translation>
    </message>
    <message>
        <source>QTDE</source>
        <translation>QTY</translation>
    </message>
    <message>
        <source>UND</source>
        <translation>UOM</translation>
    </message>
    <message>
        <source>IMPOSTO</source>
        <translation>TAX</translation>
    </message>
    <message>
        <source>MARCA</source>
        <translation>BRAND</translation>
    </message>
    <message>
        <source>VALOR UNIT.</source>
        <translation>UNIT PRICE</translation>
    </message>
    <message>
        <source>VALOR TOTAL</source>
        <translation>TOTAL AMOUNT</translation>
    </message>
    <message>
        <source>PRAZO ENTR.</source>
        <translation>DELIV. TIME</translation>
    </message>
    <message>
        <source>CÓD. INTERNO</source>
        <translation>INTERNAL CODE</translation>
    </message>
    <message>
        <source>Endereço:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Município:</source>
        <translation>Municipality:</translation>
    </message>
    <message>
        <source>Fone/Fax:</source>
        <translation>Phone/Fax:</translation>
    </message>
    <message>
        <source>CNPJ / I.E:</source>
        <translation>CNPJ / I.E:</translation>
    </message>
    <message>
        <source>Processo Compra:</source>
        <translation>Purchase Process:</translation>
    </message>
    <message>
        <source>Solicitamos proposta para fornecimento de materiais abaixo relacionados.</source>
        <translation>We request a proposal for the supply of the materials listed below.</translation>
    </message>
    <message>
        <source>Obs: Devolver sua proposta neste mesmo impresso.</source>
        <translation>Note: Return your proposal on this same form.</translation>
    </message>
    <message>
        <source>Fornecedor:</source>
        <translation>Supplier:</translation>
    </message>
    <message>
        <source>Cidade:</source>
        <translation>City:</translation>
    </message>
    <message>
        <source>CNPJ:</source>
        <translation>CNPJ:</translation>
    </message>
    <message>
        <source>Inscr. Estadual:</source>
        <translation>State Reg.:</translation>
    </message>
    <message>
        <source>Vendedor(a):</source>
        <translation>Salesperson:</translation>
    </message>
    <message>
        <source>Fone:</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>Fax:</source>
        <translation>Fax:</translation>
    </message>
    <message>
        <source>e-mail:</source>
        <translation>e-mail:</translation>
    </message>
    <message>
        <source>Data Entrega:</source>
        <translation>Delivery Date:</translation>
    </message>
    <message>
        <source>Observação:</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>Local de Entrega:</source>
        <translation>Delivery Location:</translation>
    </message>
    <message>
        <source>OBS:</source>
        <translation>REMARKS:</translation>
    </message>
    <message>
        <source>Condições de Fornecimentos:</source>
        <translation>Supply Conditions:</translation>
    </message>
    <message>
        <source>Pagamento:</source>
        <translation>Payment:</translation>
    </message>
    <message>
        <source>Frete por Conta:      (  ) Emitente    (  ) Destinatário    (  ) A Retirar</source>
        <translation>Freight Paid By:      (  ) Sender    (  ) Recipient    (  ) Pickup</translation>
    </message>
    <message>
        <source>Entrega Local:</source>
        <translation>Delivery Location:</translation>
    </message>
    <message>
        <source>Frete:</source>
        <translation>Freight:</translation>
    </message>
    <message>
        <source>Valor Total:</source>
        <translation>Total Amount:</translation>
    </message>
    <message>
        <source>Prazo Entrega:</source>
        <translation>Delivery Time:</translation>
    </message>
    <message>
        <source>Korva - Compra de Suprimentos</source>
        <translation>Korva - Purchase of Supplies</translation>
    </message>
    <message>
        <source>Não foi possível criar a planilha %1.</source>
        <translation>Could not create spreadsheet %1.</translation>
    </message>
    <message>
        <source>Erro ao gravar a planilha %1: %2</source>
        <translation>Error saving spreadsheet %1: %2</translation>
    </message>
    <message>
        <source>OBSERVAÇÃO</source>
        <translation>REMARKS</translation>
    </message>
    <message>
        <source>Frete por Conta:</source>
        <translation>Freight Paid By:</translation>
    </message>
    <message>
        <source>Emitente</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Destinatário</source>
        <translation>Recipient</translation>
    </message>
    <message>
        <source>A Retirar</source>
        <translation>Pickup</translation>
    </message>
</context>
<context>
    <name>korva::purchasing::TextosEncerramento</name>
    <message>
        <source>É necessário informar os Prazos! </source>
        <translation>The terms must be entered! </translation>
    </message>
    <message>
        <source>É necessário digitar os valores dos materiais !</source>
        <translation>The material values must be entered !</translation>
    </message>
    <message>
        <source>Cotação já Desfeita por Outro Usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar a sua tela! </source>
        <translation>Quotation already undone by another user! Please leave and open this Purchase Process again to refresh your screen! </translation>
    </message>
    <message>
        <source>Cotação já encerrada por Outro Usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar a sua tela! </source>
        <translation>Quotation already closed by another user! Please leave and open this Purchase Process again to refresh your screen! </translation>
    </message>
    <message>
        <source>Deseja fechar a compra?</source>
        <translation>Do you want to close the purchase?</translation>
    </message>
    <message>
        <source>Deseja reabrir a compra?</source>
        <translation>Do you want to reopen the purchase?</translation>
    </message>
    <message>
        <source>Não é possível Fechar a Compra sem antes Apurar o Vencedor! Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! </source>
        <translation>The purchase cannot be closed before the winner is selected! Please leave and open this Purchase Process again to refresh your screen! </translation>
    </message>
    <message>
        <source>Esta Compra já foi reaberta por outro usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! </source>
        <translation>This purchase has already been reopened by another user! Please leave and open this Purchase Process again to refresh your screen! </translation>
    </message>
    <message>
        <source>Esta Compra já foi fechada por outro usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! </source>
        <translation>This purchase has already been closed by another user! Please leave and open this Purchase Process again to refresh your screen! </translation>
    </message>
    <message>
        <source>! Atenção! Não é possível fechar a compra sem os itens informados! </source>
        <translation>! Attention! The purchase cannot be closed without entering the items! </translation>
    </message>
    <message>
        <source>Deseja excluir a solicitação?</source>
        <translation>Do you want to remove the request?</translation>
    </message>
    <message>
        <source>A Data de Validade deve ser maior ou igual a data atual! </source>
        <translation>The validity date must be on or after the current date! </translation>
    </message>
    <message>
        <source>Não é possível alterar os dados, a cotação está encerrada!</source>
        <translation>The data cannot be changed, the quotation is closed!</translation>
    </message>
</context>
<context>
    <name>korva::purchasing::TextosVencedor</name>
    <message>
        <source>O processo de cancelamento da Apuração do Vencedor já foi feito por outro usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! </source>
        <translation>Another user has already cancelled the winner selection! Please leave and open this Purchase Process again to refresh your screen! </translation>
    </message>
    <message>
        <source>O Vencedor já foi apurado por outro usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! </source>
        <translation>Another user has already selected the winner! Please leave and open this Purchase Process again to refresh your screen! </translation>
    </message>
    <message>
        <source>Os participantes (</source>
        <translation>The participants (</translation>
    </message>
    <message>
        <source>) ainda não encerraram a cotação !</source>
        <translation>) have not closed their quotation yet !</translation>
    </message>
    <message>
        <source>Deseja apurar o vencedor deste processo de compra ?</source>
        <translation>Do you want to select the winner of this purchase process ?</translation>
    </message>
    <message>
        <source>ATENÇÃO: Não foi digitado valor em nenhuma cotação para o material </source>
        <translation>ATTENTION: No value was entered in any quotation for the material </translation>
    </message>
    <message>
        <source>ATENÇÃO. De acordo com o valor das cotações deste processo será necessário haver %1 fornecedores participantes. Por favor, adicione mais participantes ao processo para prosseguir</source>
        <translation>ATTENTION. Given the value of this process&apos;s quotations, %1 participating suppliers are required. Please add more participants to the process to continue</translation>
    </message>
    <message>
        <source>ATENÇÃO. Não foi possível obter o Vendedor para o Material (</source>
        <translation>ATTENTION. No winner could be found for the Material (</translation>
    </message>
    <message>
        <source>, não há fornecedor(es) informado(s) com homologação BRC Vigente.</source>
        <translation>, there is no supplier with a current BRC approval.</translation>
    </message>
    <message>
        <source>Deseja cancelar o processo de apuração do vencedor deste processo de compra ?</source>
        <translation>Do you want to cancel the winner selection of this purchase process ?</translation>
    </message>
    <message>
        <source>Não é possível alterar os dados, a cotação está encerrada!</source>
        <translation>The data cannot be changed, the quotation is closed!</translation>
    </message>
</context>
</TS>
