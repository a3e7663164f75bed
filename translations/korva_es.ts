<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>ExceptionHandler</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Error desconocido.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi restabelecida. A operação interrompida pela queda da conexão não foi concluída: confira os dados e repita-a.</source>
        <translation>Se restableció la conexión con la base de datos. La operación interrumpida por la caída de la conexión no se completó: revise los datos y repítala.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida e não pôde ser restabelecida. Verifique a rede e o servidor e repita a operação.</source>
        <translation>Se perdió la conexión con la base de datos y no pudo restablecerse. Verifique la red y el servidor y repita la operación.</translation>
    </message>
</context>
<context>
    <name>FiltroGlobal</name>
    <message>
        <source>Data Inválida!
<byte value="xd"/>Estilo válido : DD/MM/AAAA</source>
        <translation>¡Fecha inválida!
<byte value="xd"/>Estilo válido: DD/MM/AAAA</translation>
    </message>
    <message>
        <source>Data Inválida!
<byte value="xd"/>Formato válido : DD/MM/AAAA</source>
        <translation>¡Fecha inválida!
<byte value="xd"/>Formato válido: DD/MM/AAAA</translation>
    </message>
    <message>
        <source>Número Inválido!
<byte value="xd"/>Use apenas dígitos e a vírgula decimal</source>
        <translation>¡Número inválido!
<byte value="xd"/>Use solo dígitos y la coma decimal</translation>
    </message>
    <message>
        <source>Erro no filtro!<byte value="xd"/>Verifique se o CRITÉRIO DE SELEÇÃO não possui erros.<byte value="xd"/></source>
        <translation>¡Error en el filtro!<byte value="xd"/>Verifique que el CRITERIO DE SELECCIÓN no tenga errores.<byte value="xd"/></translation>
    </message>
    <message>
        <source>Valor Inválido!
<byte value="xd"/>Use 1 ou 0</source>
        <translation>¡Valor inválido!
<byte value="xd"/>Use 1 o 0</translation>
    </message>
    <message>
        <source>Hora Inválida!
<byte value="xd"/>Estilo válido : HH:MM</source>
        <translation>¡Hora inválida!
<byte value="xd"/>Estilo válido: HH:MM</translation>
    </message>
</context>
<context>
    <name>KorvaModule</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del ordenador local.</translation>
    </message>
    <message>
        <source>Tipo de dado inválido!</source>
        <translation>¡Tipo de dato inválido!</translation>
    </message>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>¡La secuencia %1 no existe!</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;Todas&gt;</translation>
    </message>
</context>
<context>
    <name>MessageService</name>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>ProposalReport</name>
    <message>
        <source>Proposta Compra</source>
        <translation>Propuesta de compra</translation>
    </message>
    <message>
        <source>Emissão: </source>
        <translation>Emisión: </translation>
    </message>
    <message>
        <source>Página: </source>
        <translation>Página: </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompra</name>
    <message>
        <source>Ano</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>Mês</source>
        <translation>Mes</translation>
    </message>
    <message>
        <source>Processo</source>
        <translation>Proceso</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Redespacho</source>
        <translation>Redespacho</translation>
    </message>
    <message>
        <source>Abertura</source>
        <translation>Apertura</translation>
    </message>
    <message>
        <source>Cotações</source>
        <translation>Cotizaciones</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Local Entrega</source>
        <translation>Lugar de entrega</translation>
    </message>
    <message>
        <source>Orden(s) Compra</source>
        <translation>Orden(es) de compra</translation>
    </message>
    <message>
        <source>Pendente</source>
        <translation>Pendiente</translation>
    </message>
    <message>
        <source>Liberado Aprovação</source>
        <translation>Liberado para aprobación</translation>
    </message>
    <message>
        <source>Aprovado</source>
        <translation>Aprobado</translation>
    </message>
    <message>
        <source>Reprovado</source>
        <translation>Rechazado</translation>
    </message>
    <message>
        <source>Aguardando Recebimento</source>
        <translation>Pendiente de recepción</translation>
    </message>
    <message>
        <source>Baixadas</source>
        <translation>Finalizadas</translation>
    </message>
    <message>
        <source>Recebimento em Atraso</source>
        <translation>Recepción con retraso</translation>
    </message>
    <message>
        <source>Recebimento Parcial</source>
        <translation>Recepción parcial</translation>
    </message>
    <message>
        <source>Recebimento Integral</source>
        <translation>Recepción completa</translation>
    </message>
    <message>
        <source>Descrição Local Entrega</source>
        <translation>Descripción del lugar de entrega</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalhe</name>
    <message>
        <source>Local Entrega</source>
        <translation>Lugar de entrega</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Prazo Pagamento não localizado para o Fornecedor!</source>
        <translation>¡No se encontró el plazo de pago para el proveedor!</translation>
    </message>
    <message>
        <source>O arquivo não foi encontrado!</source>
        <translation>¡No se encontró el archivo!</translation>
    </message>
    <message>
        <source>Erro ao Anexar o Arquivo. Por favor verifique.</source>
        <translation>Error al adjuntar el archivo. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Não foi possível abrir o documento %1.</source>
        <translation>No se pudo abrir el documento %1.</translation>
    </message>
    <message>
        <source>Cadastrar Condições de Pagamento</source>
        <translation>Registrar condiciones de pago</translation>
    </message>
    <message>
        <source>Alterar Observações</source>
        <translation>Modificar observaciones</translation>
    </message>
    <message>
        <source>Prazo Entrega</source>
        <translation>Plazo de entrega</translation>
    </message>
    <message>
        <source>Validade</source>
        <translation>Validez</translation>
    </message>
    <message>
        <source>Prazo Pagamento</source>
        <translation>Plazo de pago</translation>
    </message>
    <message>
        <source>Moeda</source>
        <translation>Moneda</translation>
    </message>
    <message>
        <source>Frete por Conta</source>
        <translation>Flete por cuenta de</translation>
    </message>
    <message>
        <source>Valor Frete</source>
        <translation>Valor del flete</translation>
    </message>
    <message>
        <source>Observações</source>
        <translation>Observaciones</translation>
    </message>
    <message>
        <source>Desconto</source>
        <translation>Descuento</translation>
    </message>
    <message>
        <source>Acréscimo</source>
        <translation>Recargo</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Formato Envio</source>
        <translation>Formato de envío</translation>
    </message>
    <message>
        <source>Disp.</source>
        <translation>Disp.</translation>
    </message>
    <message>
        <source>Unitário</source>
        <translation>Unitario</translation>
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
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Acresc</source>
        <translation>Recargo</translation>
    </message>
    <message>
        <source>Desc</source>
        <translation>Desc</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Marca</translation>
    </message>
    <message>
        <source>Encerrar Cotação</source>
        <translation>Cerrar cotización</translation>
    </message>
    <message>
        <source>Excluir Participante</source>
        <translation>Eliminar participante</translation>
    </message>
    <message>
        <source>Pesquisar local de entrega (F3)</source>
        <translation>Buscar lugar de entrega (F3)</translation>
    </message>
    <message>
        <source>Pesquisar moeda (F3)</source>
        <translation>Buscar moneda (F3)</translation>
    </message>
    <message>
        <source>Anexar documento</source>
        <translation>Adjuntar documento</translation>
    </message>
    <message>
        <source>Remover documento</source>
        <translation>Quitar documento</translation>
    </message>
    <message>
        <source>Enviar Convite</source>
        <translation>Enviar invitación</translation>
    </message>
    <message>
        <source>Imprimir Proposta Compra</source>
        <translation>Imprimir propuesta de compra</translation>
    </message>
    <message>
        <source>Adicionar Vencedor</source>
        <translation>Añadir ganador</translation>
    </message>
    <message>
        <source>Adicionar/Remover Vencedor</source>
        <translation>Añadir/quitar ganador</translation>
    </message>
    <message>
        <source>Alterar Vencedor</source>
        <translation>Cambiar ganador</translation>
    </message>
    <message>
        <source>Alterar o vencedor</source>
        <translation>Cambiar el ganador</translation>
    </message>
    <message>
        <source>Existem Créditos...</source>
        <translation>Existen créditos...</translation>
    </message>
    <message>
        <source>Anexo</source>
        <translation>Adjunto</translation>
    </message>
    <message>
        <source>Valores negativos não são permitidos: %1 do fornecedor %2.</source>
        <translation>No se permiten valores negativos: %1 del proveedor %2.</translation>
    </message>
    <message>
        <source>Emitente</source>
        <translation>Emisor</translation>
    </message>
    <message>
        <source>Destinatário</source>
        <translation>Destinatario</translation>
    </message>
    <message>
        <source>A Retirar</source>
        <translation>A retirar</translation>
    </message>
    <message>
        <source>dias a contar da Data Emissão da O.C.</source>
        <translation>días a partir de la fecha de emisión de la O.C.</translation>
    </message>
    <message>
        <source>dias a contar da Data Aprovação da O.C.</source>
        <translation>días a partir de la fecha de aprobación de la O.C.</translation>
    </message>
    <message>
        <source>dias a contar da Data Envio da O.C.</source>
        <translation>días a partir de la fecha de envío de la O.C.</translation>
    </message>
    <message>
        <source>dias</source>
        <translation>días</translation>
    </message>
    <message>
        <source>Desfazer Encerramento Cotação</source>
        <translation>Deshacer cierre de cotización</translation>
    </message>
    <message>
        <source>Cotação encerrada</source>
        <translation>Cotización cerrada</translation>
    </message>
    <message>
        <source>Fornecedor finalizou digitação</source>
        <translation>El proveedor terminó de introducir los precios</translation>
    </message>
    <message>
        <source>Liberado para digitação de preços</source>
        <translation>Liberado para introducir precios</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheCredito</name>
    <message>
        <source>Detalhes Créditos</source>
        <translation>Detalles de créditos</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Detalles</translation>
    </message>
    <message>
        <source>Exibir detalhes do titulo</source>
        <translation>Mostrar los detalles del título</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Moeda</source>
        <translation>Moneda</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Pendente</source>
        <translation>Pendiente</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheFechamento</name>
    <message>
        <source>Fechamento Cotação de Compra</source>
        <translation>Cierre de cotización de compra</translation>
    </message>
    <message>
        <source>&amp;Desfazer Fechamento</source>
        <translation>&amp;Deshacer cierre</translation>
    </message>
    <message>
        <source>Desfazer Fechamento</source>
        <translation>Deshacer cierre</translation>
    </message>
    <message>
        <source>&amp;Enviar Aprovação</source>
        <translation>&amp;Enviar a aprobación</translation>
    </message>
    <message>
        <source>Enviar para Aprovação</source>
        <translation>Enviar a aprobación</translation>
    </message>
    <message>
        <source>Alterar Vencimentos</source>
        <translation>Modificar vencimientos</translation>
    </message>
    <message>
        <source>Condição Pagamento</source>
        <translation>Condición de pago</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Observación</translation>
    </message>
    <message>
        <source>Itens Comprados</source>
        <translation>Artículos comprados</translation>
    </message>
    <message>
        <source>Processo</source>
        <translation>Proceso</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Moeda</source>
        <translation>Moneda</translation>
    </message>
    <message>
        <source>Tipo Frete</source>
        <translation>Tipo de flete</translation>
    </message>
    <message>
        <source>Prazo Entrega</source>
        <translation>Plazo de entrega</translation>
    </message>
    <message>
        <source>Data Emissão OC</source>
        <translation>Fecha de emisión O.C.</translation>
    </message>
    <message>
        <source>Previsão Entrega</source>
        <translation>Previsión de entrega</translation>
    </message>
    <message>
        <source>OC</source>
        <translation>O.C.</translation>
    </message>
    <message>
        <source>SubTotal</source>
        <translation>Subtotal</translation>
    </message>
    <message>
        <source>Valor Frete</source>
        <translation>Valor del flete</translation>
    </message>
    <message>
        <source>Desconto</source>
        <translation>Descuento</translation>
    </message>
    <message>
        <source>Acréscimo</source>
        <translation>Recargo</translation>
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
        <translation>Total de compra</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Marca</translation>
    </message>
    <message>
        <source>Qtde</source>
        <translation>Cant.</translation>
    </message>
    <message>
        <source>Und</source>
        <translation>Ud.</translation>
    </message>
    <message>
        <source>Vlr. Unit.</source>
        <translation>Precio unit.</translation>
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
        <translation>Valor total</translation>
    </message>
    <message>
        <source>Data Pagamento</source>
        <translation>Fecha de pago</translation>
    </message>
    <message>
        <source>Valor Parcela</source>
        <translation>Valor de la cuota</translation>
    </message>
    <message>
        <source>Atenção! O prazo médio dos vencimentos ultrapassou o limite de dias de tolerância parametrizado (</source>
        <translation>¡Atención! El plazo medio de los vencimientos superó el límite de días de tolerancia configurado (</translation>
    </message>
    <message>
        <source> dias) nos parâmetros de Compra.</source>
        <translation> días) en los parámetros de Compra.</translation>
    </message>
    <message>
        <source> %) nos parâmetros de Compra.</source>
        <translation> %) en los parámetros de Compra.</translation>
    </message>
    <message>
        <source>Atenção! Não existem Parcelas cadastradas para a Condição de Pagamento informada. Por favor, verifique!</source>
        <translation>¡Atención! No hay cuotas registradas para la condición de pago indicada. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Todas as Ordens de Compra relacionadas a esse processo serão enviados para aprovação! Confirma?</source>
        <translation>¡Todas las órdenes de compra relacionadas con este proceso se enviarán a aprobación! ¿Confirma?</translation>
    </message>
    <message>
        <source>Não foi possível Enviar a Ordem de Compra para Aprovação porque o Fornecedor </source>
        <translation>¡No fue posible enviar la Orden de Compra a aprobación porque el Proveedor </translation>
    </message>
    <message>
        <source> está com a Preferência de Pagamento e Dados Bancários incompletos! Por favor preencha essas informações para prosseguir!</source>
        <translation> tiene la Preferencia de Pago y los Datos Bancarios incompletos! ¡Por favor, complete esta información para continuar!</translation>
    </message>
    <message>
        <source>Não foi possível Enviar as Ordens de Compra </source>
        <translation>¡No fue posible enviar las Órdenes de Compra </translation>
    </message>
    <message>
        <source> para aprovação porque os Fornecedores </source>
        <translation> a aprobación porque los Proveedores </translation>
    </message>
    <message>
        <source> estão com a Preferência de Pagamento e Dados Bancários incompletos! Por favor preencha essas informações para prosseguir!</source>
        <translation> tienen la Preferencia de Pago y los Datos Bancarios incompletos! ¡Por favor, complete esta información para continuar!</translation>
    </message>
    <message>
        <source>Atenção! Ordem de Compra (</source>
        <translation>¡Atención! Orden de Compra (</translation>
    </message>
    <message>
        <source>), não confere os valores das parcelas com os valores da compra, total das parcelas (</source>
        <translation>), los valores de las cuotas no coinciden con los valores de la compra, total de las cuotas (</translation>
    </message>
    <message>
        <source>), total da compra (</source>
        <translation>), total de la compra (</translation>
    </message>
    <message>
        <source>).</source>
        <translation>).</translation>
    </message>
    <message>
        <source>Este processo, cancelará as ordens de compra que foram liberadas para aprovação, deseja continuar ?</source>
        <translation>Este proceso cancelará las órdenes de compra que fueron liberadas para aprobación, ¿desea continuar ?</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheFechamentoCondicao</name>
    <message>
        <source>Condição de Pagamento</source>
        <translation>Condición de pago</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Vencimiento</translation>
    </message>
    <message>
        <source>Valor Parcela</source>
        <translation>Valor de la cuota</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheFechamentoDadosBancarios</name>
    <message>
        <source>Preferência de Pagamento e Dados Bancários</source>
        <translation>Preferencia de Pago y Datos Bancarios</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Guarda y cierra la pantalla</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Depósito</source>
        <translation>Depósito</translation>
    </message>
    <message>
        <source>Boleto Bancário</source>
        <translation>Boleto Bancario</translation>
    </message>
    <message>
        <source>PIX</source>
        <translation>PIX</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Dígito Agência</source>
        <translation>Dígito de agencia</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Cuenta corriente</translation>
    </message>
    <message>
        <source>Dígito Conta</source>
        <translation>Dígito de cuenta</translation>
    </message>
    <message>
        <source>Telefone</source>
        <translation>Teléfono</translation>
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
        <translation>Clave aleatoria</translation>
    </message>
    <message>
        <source>Chave Pix</source>
        <translation>Clave Pix</translation>
    </message>
    <message>
        <source>ATENÇÃO! Fornecedor não localizado. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Proveedor no encontrado. Por favor, verifique.</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheFornecedor</name>
    <message>
        <source>Detalhes Participante</source>
        <translation>Detalles del participante</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón social</translation>
    </message>
    <message>
        <source>Nome Fantasia</source>
        <translation>Nombre comercial</translation>
    </message>
    <message>
        <source>Telefone</source>
        <translation>Teléfono</translation>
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
        <translation>Vendedor</translation>
    </message>
    <message>
        <source>Banco de dados não encontrado.</source>
        <translation>Base de datos no encontrada.</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheJustificativa</name>
    <message>
        <source>Justificativa</source>
        <translation>Justificación</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Guarda y cierra la pantalla</translation>
    </message>
    <message>
        <source>Fechar a tela sem gravar</source>
        <translation>Cerrar la pantalla sin guardar</translation>
    </message>
    <message>
        <source>Digite a justificativa para mudar o vencedor da proposta de compra</source>
        <translation>Introduzca la justificación para cambiar el ganador de la propuesta de compra</translation>
    </message>
    <message>
        <source>Digite a justificativa para informar quantidade diferente da solicitada</source>
        <translation>Introduzca la justificación para indicar una cantidad diferente de la solicitada</translation>
    </message>
    <message>
        <source>É necessário informar a justificativa!</source>
        <translation>¡Es necesario indicar la justificación!</translation>
    </message>
    <message>
        <source>A justificativa deve ter no mínimo 15 caracteres</source>
        <translation>La justificación debe tener como mínimo 15 caracteres</translation>
    </message>
    <message>
        <source>Deseja mudar o vencedor do material </source>
        <translation>¿Desea cambiar el ganador del material </translation>
    </message>
    <message>
        <source>A justificativa deve ter no minimo 15 caracteres</source>
        <translation>La justificación debe tener como mínimo 15 caracteres</translation>
    </message>
    <message>
        <source>Deseja realmente informar uma quantidade diferente da solicitada do material </source>
        <translation>¿Realmente desea indicar una cantidad diferente de la solicitada para el material </translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheParticipante</name>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón social</translation>
    </message>
    <message>
        <source>Nome Fantasia</source>
        <translation>Nombre comercial</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Comienza por</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Adiciona Participante na Cotação de Compra</source>
        <translation>Añadir participante a la cotización de compra</translation>
    </message>
    <message>
        <source>Sugeridos</source>
        <translation>Sugeridos</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>P&amp;esquisar</source>
        <translation>B&amp;uscar</translation>
    </message>
    <message>
        <source>CPF/CNPJ</source>
        <translation>CPF/CNPJ</translation>
    </message>
    <message>
        <source>Valor inválido para o código do fornecedor: %1</source>
        <translation>Valor inválido para el código del proveedor: %1</translation>
    </message>
    <message>
        <source>Marcadores da consulta não encontrados.</source>
        <translation>No se encontraron los marcadores de la consulta.</translation>
    </message>
    <message>
        <source>Janela da cotação não encontrada.</source>
        <translation>No se encontró la ventana de la cotización.</translation>
    </message>
    <message>
        <source>Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! </source>
        <translation>¡Atención! Este proveedor está desactivado en el sistema. ¡Verifique el Registro de Entidades! </translation>
    </message>
    <message>
        <source>ATENÇÃO! O Fornecedor não possui homologação BRC vigente. Por favor verifique.</source>
        <translation>¡ATENCIÓN! El proveedor no tiene homologación BRC vigente. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! O Tipo de Material </source>
        <translation>¡ATENCIÓN! El tipo de material </translation>
    </message>
    <message>
        <source> não está homologado para o fornecedor </source>
        <translation> no está homologado para el proveedor </translation>
    </message>
    <message>
        <source>. Por favor verifique.</source>
        <translation>. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Selecione pelo menos um Fornecedor</source>
        <translation>Seleccione al menos un proveedor</translation>
    </message>
    <message>
        <source>Adicionando fornecedor(es). Por favor aguarde...</source>
        <translation>Añadiendo proveedor(es). Por favor, espere...</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheSolicitacao</name>
    <message>
        <source>Família</source>
        <translation>Familia</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Solicitação</source>
        <translation>Solicitud</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Nome Material</source>
        <translation>Nombre del material</translation>
    </message>
    <message>
        <source>Und</source>
        <translation>Ud.</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Aplicação Direta</source>
        <translation>Aplicación directa</translation>
    </message>
    <message>
        <source>Prioridade</source>
        <translation>Prioridad</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Marca</translation>
    </message>
    <message>
        <source>Funcionário</source>
        <translation>Empleado</translation>
    </message>
    <message>
        <source>Nome Funcionário</source>
        <translation>Nombre del empleado</translation>
    </message>
    <message>
        <source>Uso Interno</source>
        <translation>Uso interno</translation>
    </message>
    <message>
        <source>Adiciona Solicitação na Cotação de Compra</source>
        <translation>Añadir solicitud a la cotización de compra</translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation>&amp;Añadir</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filtra los datos</translation>
    </message>
    <message>
        <source>&amp;Detalhe Solicitação</source>
        <translation>&amp;Detalle de solicitud</translation>
    </message>
    <message>
        <source>Últimas &amp;Compras</source>
        <translation>Últimas &amp;compras</translation>
    </message>
    <message>
        <source>E&amp;mpresa</source>
        <translation>E&amp;mpresa</translation>
    </message>
    <message>
        <source>Estoque</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>Família / Grupo</source>
        <translation>Familia / Grupo</translation>
    </message>
    <message>
        <source>Solicitações de Compra Pendentes</source>
        <translation>Solicitudes de compra pendientes</translation>
    </message>
    <message>
        <source>ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Ya existe(n) artículo(s) con trazabilidad y no se permite insertar un artículo sin trazabilidad. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item rastreado. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Ya existe(n) artículo(s) sin trazabilidad y no se permite insertar un artículo con trazabilidad. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não é permitido inserir um item rastreado pois existe(m) fornecedor(es) com homologação BRC não vigente . Por favor verifique.</source>
        <translation>¡ATENCIÓN! No se permite insertar un artículo con trazabilidad porque existe(n) proveedor(es) sin homologación BRC vigente. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! O Tipo de Material </source>
        <translation>¡ATENCIÓN! El tipo de material </translation>
    </message>
    <message>
        <source> não está homologado para o fornecedor </source>
        <translation> no está homologado para el proveedor </translation>
    </message>
    <message>
        <source>. Por favor verifique.</source>
        <translation>. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Essa solicitação não pode ser incluída no processo de compras porque não possui Regras de Alçada de compras tipo </source>
        <translation>Esta solicitud no puede incluirse en el proceso de compra porque no tiene reglas de nivel de aprobación de compras de tipo </translation>
    </message>
    <message>
        <source> para o </source>
        <translation> para el </translation>
    </message>
    <message>
        <source>Objeto de Custo: </source>
        <translation>Objeto de coste: </translation>
    </message>
    <message>
        <source> para a Família: </source>
        <translation> para la familia: </translation>
    </message>
    <message>
        <source> e o </source>
        <translation> y el </translation>
    </message>
    <message>
        <source>Grupo: </source>
        <translation>Grupo: </translation>
    </message>
    <message>
        <source>Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada para o Objeto de Custo </source>
        <translation>¡Esta solicitud no puede incluirse en el proceso de compra porque la regla de nivel de aprobación para el objeto de coste </translation>
    </message>
    <message>
        <source> diverge da regra dos ítens já incluídos!</source>
        <translation> difiere de la regla de los artículos ya incluidos!</translation>
    </message>
    <message>
        <source>Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada para a Família </source>
        <translation>¡Esta solicitud no puede incluirse en el proceso de compra porque la regla de nivel de aprobación para la familia </translation>
    </message>
    <message>
        <source> e Grupo </source>
        <translation> y grupo </translation>
    </message>
    <message>
        <source>Não é possivel adicionar todos os fornecedores com contrato automaticamente, pois ultrapassa o limite máximo de 5 fornecedores na cotação. Por favor, adicione manualmente!</source>
        <translation>No es posible añadir automáticamente todos los proveedores con contrato, ya que se supera el límite máximo de 5 proveedores en la cotización. ¡Por favor, añádalos manualmente!</translation>
    </message>
    <message>
        <source>Existe fornecedor com contrato para esse material. Será incluso automaticamente.</source>
        <translation>Existe un proveedor con contrato para este material. Se incluirá automáticamente.</translation>
    </message>
    <message>
        <source>Selecione pelo menos uma Solicitação</source>
        <translation>Seleccione al menos una solicitud</translation>
    </message>
    <message>
        <source>Adicionando material(is). Por favor aguarde...</source>
        <translation>Añadiendo material(es). Por favor, espere...</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheVencedores</name>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Vencedor</source>
        <translation>Ganador</translation>
    </message>
    <message>
        <source>Vencedores</source>
        <translation>Ganadores</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraDetalheVencedoresJustificativa</name>
    <message>
        <source>Justificativa</source>
        <translation>Justificación</translation>
    </message>
    <message>
        <source>Digite a justificativa por adicionar/remover vencedores na proposta de compra</source>
        <translation>Escriba la justificación por agregar/quitar ganadores en la propuesta de compra</translation>
    </message>
    <message>
        <source>Digite a justificativa por informar quantidade maior que a solicitada</source>
        <translation>Escriba la justificación por informar una cantidad mayor que la solicitada</translation>
    </message>
    <message>
        <source>É necessário informar a justificativa por adicionar/remover vencedores no Processo de Compra!</source>
        <translation>¡Es necesario informar la justificación por agregar/quitar ganadores en el Proceso de Compra!</translation>
    </message>
    <message>
        <source>É necessário informar a justificativa por informar quantidade maior que a solicitada!</source>
        <translation>¡Es necesario informar la justificación por informar una cantidad mayor que la solicitada!</translation>
    </message>
    <message>
        <source>É necessário informar a justificativa!</source>
        <translation>¡Es necesario indicar la justificación!</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraEnviarOrdemCompra</name>
    <message>
        <source>ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras nos Parâmetros Materiais. Por favor verifique.</source>
        <translation>¡ATENCIÓN! No se indicó el Texto Automático del grupo Orden de Compra, pestaña Compras, en los Parámetros de Materiales. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não foi encontrado o cadastro de Processo de Notificação. Por favor verifique.</source>
        <translation>¡ATENCIÓN! No se encontró el registro de Proceso de Notificación. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO: Não existe dados para o Envio do email. Por favor verifique os parâmetros no Cadastro de Empresa.</source>
        <translation>ATENCIÓN: No hay datos para el envío del e-mail. Por favor, verifique los parámetros en el Registro de Empresa.</translation>
    </message>
    <message>
        <source>ATENÇÃO! O Remetente não foi informado no cadastro de Processo notificação. Por favor verifique.</source>
        <translation>¡ATENCIÓN! No se indicó el Remitente en el registro de Proceso de Notificación. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra nos Parâmetros Materiais. Por favor verifique.</source>
        <translation>¡ATENCIÓN! No se indicó el Texto Automático del grupo Orden de Compra en los Parámetros de Materiales. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! O fornecedor %1 não possui e-mail de Compras cadastrado. Por favor verifique.</source>
        <translation>¡ATENCIÓN! El proveedor %1 no tiene un e-mail de Compras registrado. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Arquivo: </source>
        <translation>Archivo: </translation>
    </message>
    <message>
        <source> Processo: </source>
        <translation> Proceso: </translation>
    </message>
    <message>
        <source> Solicitação: </source>
        <translation> Solicitud: </translation>
    </message>
    <message>
        <source>ATENÇÃO: Cada arquivo anexado deverá ter no máximo %1 Mb.</source>
        <translation>ATENCIÓN: Cada archivo adjunto deberá tener como máximo %1 Mb.</translation>
    </message>
    <message>
        <source>Os Arquivos abaixo não serão anexados.</source>
        <translation>Los archivos siguientes no se adjuntarán.</translation>
    </message>
    <message>
        <source>ATENÇÃO: Erro ao gerar a notificação de email. Por favor tente novamente.</source>
        <translation>ATENCIÓN: Error al generar la notificación por e-mail. Por favor, inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Formato Envio</source>
        <translation>Formato de envío</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Enviar Orden(s) de Compra</source>
        <translation>Enviar Orden(es) de Compra</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Enviar</translation>
    </message>
    <message>
        <source>Enviar a(s) orden(s) de compra</source>
        <translation>Enviar la(s) orden(es) de compra</translation>
    </message>
    <message>
        <source>Se&amp;lecionar Todos</source>
        <translation>Se&amp;leccionar todos</translation>
    </message>
    <message>
        <source>Selecionar todos os fornecedores</source>
        <translation>Seleccionar todos los proveedores</translation>
    </message>
    <message>
        <source>Remetente</source>
        <translation>Remitente</translation>
    </message>
    <message>
        <source>É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !</source>
        <translation>¡Es necesario indicar a qué proveedor(es) desea enviar la orden de compra !</translation>
    </message>
    <message>
        <source>Deseja enviar o E-Mail para todos os fornecedores selecionados ?</source>
        <translation>¿Desea enviar el E-Mail a todos los proveedores seleccionados ?</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>No se pudo guardar el archivo %1.</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraHistorico</name>
    <message>
        <source>Histórico de Alterações Efetuadas</source>
        <translation>Historial de Cambios Efectuados</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Valor Anterior</source>
        <translation>Valor Anterior</translation>
    </message>
    <message>
        <source>Valor Novo</source>
        <translation>Valor Nuevo</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraObservacao</name>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Observações e Histórico</source>
        <translation>Observaciones e historial</translation>
    </message>
    <message>
        <source>Observações &amp;Proposta</source>
        <translation>Observaciones de la &amp;propuesta</translation>
    </message>
    <message>
        <source>Observações &amp;Fornecedor</source>
        <translation>Observaciones del pro&amp;veedor</translation>
    </message>
    <message>
        <source>&amp;Histórico Alterações Materiais</source>
        <translation>&amp;Historial de cambios de materiales</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Imprime el informe de verificación</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Valor Anterior</source>
        <translation>Valor Anterior</translation>
    </message>
    <message>
        <source>Valor Novo</source>
        <translation>Valor Nuevo</translation>
    </message>
    <message>
        <source>Observações</source>
        <translation>Observaciones</translation>
    </message>
</context>
<context>
    <name>TF_CotacaoCompraUltimasCompras</name>
    <message>
        <source>Detalhes</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Qtde Solicitada</source>
        <translation>Cant. solicitada</translation>
    </message>
    <message>
        <source>Últimas Compras</source>
        <translation>Últimas compras</translation>
    </message>
    <message>
        <source>Estoque</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>Quantidades Ajustadas</source>
        <translation>Cantidades ajustadas</translation>
    </message>
    <message>
        <source>Alterar</source>
        <translation>Modificar</translation>
    </message>
    <message>
        <source>Alterar Remessa</source>
        <translation>Modificar envío</translation>
    </message>
    <message>
        <source>Nenhuma compra registrada para o material.</source>
        <translation>No hay compras registradas para el material.</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid</name>
    <message>
        <source>Banco de dados não encontrado.</source>
        <translation>Base de datos no encontrada.</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid</name>
    <message>
        <source>Coluna sem campo para ordenar.</source>
        <translation>Columna sin campo para ordenar.</translation>
    </message>
    <message>
        <source>A grade não mostra uma consulta.</source>
        <translation>La cuadrícula no muestra una consulta.</translation>
    </message>
</context>
<context>
    <name>TOrderDocument</name>
    <message>
        <source>Ordem de Compra</source>
        <translation>Orden de Compra</translation>
    </message>
    <message>
        <source>Ordem de Compra Nº %1 - %2 (continuação)</source>
        <translation>Orden de Compra Nº %1 - %2 (continuación)</translation>
    </message>
    <message>
        <source>ORDEM DE COMPRA</source>
        <translation>ORDEN DE COMPRA</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Processo:</source>
        <translation>Proceso:</translation>
    </message>
    <message>
        <source>Faturar para:</source>
        <translation>Facturar a:</translation>
    </message>
    <message>
        <source>Ordem de Compra Nº</source>
        <translation>Orden de Compra Nº</translation>
    </message>
    <message>
        <source>CEP: %1</source>
        <translation>C.P.: %1</translation>
    </message>
    <message>
        <source>Fone: %1</source>
        <translation>Tel.: %1</translation>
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
        <translation>Proveedor:</translation>
    </message>
    <message>
        <source>Endereço:</source>
        <translation>Dirección:</translation>
    </message>
    <message>
        <source>Bairro:</source>
        <translation>Barrio:</translation>
    </message>
    <message>
        <source>Cidade:</source>
        <translation>Ciudad:</translation>
    </message>
    <message>
        <source>CEP:</source>
        <translation>C.P.:</translation>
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
        <translation>Inscr. Estatal:</translation>
    </message>
    <message>
        <source>Fone:</source>
        <translation>Tel.:</translation>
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
        <translation>Vendedor(a):</translation>
    </message>
    <message>
        <source>Frete:</source>
        <translation>Flete:</translation>
    </message>
    <message>
        <source>Prazo de Entrega:</source>
        <translation>Plazo de entrega:</translation>
    </message>
    <message>
        <source>Moeda:</source>
        <translation>Moneda:</translation>
    </message>
    <message>
        <source>Condição de Pagamento:</source>
        <translation>Condición de Pago:</translation>
    </message>
    <message>
        <source>Local de Entrega:</source>
        <translation>Lugar de entrega:</translation>
    </message>
    <message>
        <source>Observação:</source>
        <translation>Observación:</translation>
    </message>
    <message>
        <source>Empenho:</source>
        <translation>Compromiso:</translation>
    </message>
    <message>
        <source>Conta Contábil:</source>
        <translation>Cuenta Contable:</translation>
    </message>
    <message>
        <source>Solicitação:</source>
        <translation>Solicitud:</translation>
    </message>
    <message>
        <source>Qtde:</source>
        <translation>Cant.:</translation>
    </message>
    <message>
        <source>Solicitante:</source>
        <translation>Solicitante:</translation>
    </message>
    <message>
        <source>Objeto Custo:</source>
        <translation>Obj. de coste:</translation>
    </message>
    <message>
        <source>Aprovado Eletronicamente por:</source>
        <translation>Aprobado electrónicamente por:</translation>
    </message>
    <message>
        <source>Data Vencimento</source>
        <translation>Fecha de venc.</translation>
    </message>
    <message>
        <source>Dias Vencimento</source>
        <translation>Días de venc.</translation>
    </message>
    <message>
        <source>Parcelas</source>
        <translation>Cuotas</translation>
    </message>
    <message>
        <source>Parcela</source>
        <translation>Cuota</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO</source>
        <translation>LEA CON ATENCIÓN LAS CONDICIONES GENERALES DE SUMINISTRO</translation>
    </message>
    <message>
        <source>Ordem de Compra Aprovada Eletronicamente por: </source>
        <translation>Orden de Compra aprobada electrónicamente por: </translation>
    </message>
    <message>
        <source>Comprador(a):</source>
        <translation>Comprador(a):</translation>
    </message>
    <message>
        <source>Korva - Compra de Suprimentos</source>
        <translation>Korva - Compra de Suministros</translation>
    </message>
    <message>
        <source>Emissão: </source>
        <translation>Emisión: </translation>
    </message>
    <message>
        <source>Página: </source>
        <translation>Página: </translation>
    </message>
</context>
<context>
    <name>ValorizacaoMaterial</name>
    <message>
        <source>Tipo imposto inválido. Os valores permitidos são &quot;%&quot; e &quot;$&quot; !</source>
        <translation>Tipo de impuesto inválido. ¡Los valores permitidos son &quot;%&quot; y &quot;$&quot;!</translation>
    </message>
    <message>
        <source>A unidade de medida informada não está cadastrada para o material </source>
        <translation>¡La unidad de medida indicada no está registrada para el material </translation>
    </message>
    <message>
        <source>Por favor informe uma unidade válida ou cadastre-a no Cadastro de Materiais, aba Compras , grupo Conversão de Unidades!</source>
        <translation>¡Por favor, indique una unidad válida o regístrela en el Registro de Materiales, pestaña Compras, grupo Conversión de Unidades!</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Valor Unitário</source>
        <translation>Precio unitario</translation>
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
        <translation>Descuento</translation>
    </message>
    <message>
        <source>Acréscimo</source>
        <translation>Recargo</translation>
    </message>
    <message>
        <source>Valores negativos não são permitidos: %1 do fornecedor %2.</source>
        <translation>No se permiten valores negativos: %1 del proveedor %2.</translation>
    </message>
    <message>
        <source>O valor total do item do fornecedor %1 ficaria negativo. Verifique o desconto informado.</source>
        <translation>El total del artículo del proveedor %1 quedaría negativo. Verifique el descuento indicado.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Ya existe(n) artículo(s) con trazabilidad y no se permite insertar un artículo sin trazabilidad. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item rastreado. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Ya existe(n) artículo(s) sin trazabilidad y no se permite insertar un artículo con trazabilidad. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Não é possível alterar o valor do item, pois o mesmo é de origem de um contrato!</source>
        <translation>¡No es posible modificar el valor del artículo, ya que proviene de un contrato!</translation>
    </message>
    <message>
        <source>Não é possível alterar os dados, a cotação está encerrada!</source>
        <translation>¡No es posible modificar los datos, la cotización está cerrada!</translation>
    </message>
</context>
<context>
    <name>korva::TF_CondicaoPagamentoCompra</name>
    <message>
        <source>Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! </source>
        <translation>¡Atención! Este proveedor está desactivado en el sistema. ¡Verifique el Registro de Entidades! </translation>
    </message>
    <message>
        <source>Condições Pagamento</source>
        <translation>Condiciones de Pago</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Globais</source>
        <translation>Globales</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Desconto(%)</source>
        <translation>Descuento(%)</translation>
    </message>
</context>
<context>
    <name>korva::TF_CondicaoPagamentoCompraDetalhe</name>
    <message>
        <source>Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! </source>
        <translation>¡Atención! Este proveedor está desactivado en el sistema. ¡Verifique el Registro de Entidades! </translation>
    </message>
    <message>
        <source>Fornecedor inexistente ou inativo!</source>
        <translation>¡Proveedor inexistente o inactivo!</translation>
    </message>
    <message>
        <source>Atenção! Forma de Pagamento não cadatrada!</source>
        <translation>¡Atención! ¡Forma de pago no registrada!</translation>
    </message>
    <message>
        <source>Atenção! Não é permitido selecionar Gerar Adiantamento em Condição de Pagamento diferente de à vista</source>
        <translation>¡Atención! No se permite seleccionar Generar anticipo en una Condición de Pago distinta de al contado</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>¿Desea eliminar el registro?</translation>
    </message>
    <message>
        <source>Soma do percentual das parcelas não atingiu 100%</source>
        <translation>La suma del porcentaje de las cuotas no alcanzó el 100%</translation>
    </message>
    <message>
        <source>Detalhes Condição Pagamento</source>
        <translation>Detalles de la Condición de Pago</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Desconto</source>
        <translation>Descuento</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Parcelas</source>
        <translation>Cuotas</translation>
    </message>
    <message>
        <source>Inclui Itens Pedido</source>
        <translation>Incluir artículos del pedido</translation>
    </message>
    <message>
        <source>Exclui Itens Pedido</source>
        <translation>Eliminar artículos del pedido</translation>
    </message>
    <message>
        <source>Forma Pagamento</source>
        <translation>Forma de pago</translation>
    </message>
    <message>
        <source>Percentual</source>
        <translation>Porcentaje</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Gerar Adiantamento</source>
        <translation>Generar anticipo</translation>
    </message>
</context>
<context>
    <name>korva::TF_Consult_Form5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Detalles</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Mostrar los detalles del elemento seleccionado</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Imprimir los datos de la consulta</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Gráfico</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Mostrar el gráfico de la consulta</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompra</name>
    <message>
        <source>Compra de Suprimentos</source>
        <translation>Compra de Suministros</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>En&amp;viar O.C.</source>
        <translation>En&amp;viar O.C.</translation>
    </message>
    <message>
        <source>Enviar a(s) orden(s) de compra do processo selecionado</source>
        <translation>Enviar la(s) orden(es) de compra del proceso seleccionado</translation>
    </message>
    <message>
        <source>Histórico Prorrogação</source>
        <translation>Historial de prórrogas</translation>
    </message>
    <message>
        <source>Histórico de Prorrogação do processo selecionado</source>
        <translation>Historial de prórrogas del proceso seleccionado</translation>
    </message>
    <message>
        <source>Enviar O.C.</source>
        <translation>Enviar O.C.</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Pendente</source>
        <translation>Pendiente</translation>
    </message>
    <message>
        <source>Liberado Aprovação</source>
        <translation>Liberado para aprobación</translation>
    </message>
    <message>
        <source>Aprovado</source>
        <translation>Aprobado</translation>
    </message>
    <message>
        <source>Reprovado</source>
        <translation>Rechazado</translation>
    </message>
    <message>
        <source>Aguardando Recebimento</source>
        <translation>Pendiente de recepción</translation>
    </message>
    <message>
        <source>Recebidas</source>
        <translation>Recibidas</translation>
    </message>
    <message>
        <source>Baixadas</source>
        <translation>Finalizadas</translation>
    </message>
    <message>
        <source>Informe a empresa.</source>
        <translation>Indique la empresa.</translation>
    </message>
    <message>
        <source>Empresa não encontrada: %1.</source>
        <translation>Empresa no encontrada: %1.</translation>
    </message>
    <message>
        <source>Erro ao comunicar com o servidor referente ao Processo WEB!</source>
        <translation>¡Error al comunicarse con el servidor del proceso WEB!</translation>
    </message>
    <message>
        <source>Solicitações</source>
        <translation>Solicitudes</translation>
    </message>
    <message>
        <source>Solicitações de compra</source>
        <translation>Solicitudes de compra</translation>
    </message>
    <message>
        <source>Solicitação de Compra</source>
        <translation>Solicitud de Compra</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompraDetalhe</name>
    <message>
        <source>Código: </source>
        <translation>Código: </translation>
    </message>
    <message>
        <source>Descrição: </source>
        <translation>Descripción: </translation>
    </message>
    <message>
        <source>Solicitante: </source>
        <translation>Solicitante: </translation>
    </message>
    <message>
        <source>Marca Solicitada: </source>
        <translation>Marca solicitada: </translation>
    </message>
    <message>
        <source>Valor Ideal</source>
        <translation>Valor ideal</translation>
    </message>
    <message>
        <source> menor que o ideal</source>
        <translation> menor que el ideal</translation>
    </message>
    <message>
        <source> maior que o ideal</source>
        <translation> mayor que el ideal</translation>
    </message>
    <message>
        <source>Deseja excluir o participante </source>
        <translation>¿Desea eliminar el participante </translation>
    </message>
    <message>
        <source>Excluindo participante. Por favor aguarde...</source>
        <translation>Eliminando participante. Por favor, espere...</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Qtde</source>
        <translation>Cant.</translation>
    </message>
    <message>
        <source>Und</source>
        <translation>Ud.</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Últimas compras e créditos do material</source>
        <translation>Últimas compras y créditos del material</translation>
    </message>
    <message>
        <source>Detalhes Compra de Suprimentos</source>
        <translation>Detalles de Compra de Suministros</translation>
    </message>
    <message>
        <source>Localiza</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>Atualiza Tela</source>
        <translation>Actualizar pantalla</translation>
    </message>
    <message>
        <source>Enviar Convites</source>
        <translation>Enviar invitaciones</translation>
    </message>
    <message>
        <source>Enviar convites da orden de compra </source>
        <translation>Enviar invitaciones de la orden de compra </translation>
    </message>
    <message>
        <source>&amp;Reabrir Compra</source>
        <translation>&amp;Reabrir compra</translation>
    </message>
    <message>
        <source>Limpar Venced&amp;or</source>
        <translation>&amp;Limpiar ganador</translation>
    </message>
    <message>
        <source>&amp;Fechar Compra</source>
        <translation>&amp;Cerrar compra</translation>
    </message>
    <message>
        <source>&amp;Obter Vencedor</source>
        <translation>&amp;Obtener ganador</translation>
    </message>
    <message>
        <source>Data Abertura</source>
        <translation>Fecha de apertura</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Local Entrega</source>
        <translation>Lugar de entrega</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Orden de compra</translation>
    </message>
    <message>
        <source>Redespacho</source>
        <translation>Redespacho</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Inicio dos Fornecedores</source>
        <translation>Ir al primer proveedor</translation>
    </message>
    <message>
        <source>Final dos Fornecedores</source>
        <translation>Ir al último proveedor</translation>
    </message>
    <message>
        <source>Incluir Solicitação</source>
        <translation>Incluir solicitud</translation>
    </message>
    <message>
        <source>Excluir Solicitação</source>
        <translation>Eliminar solicitud</translation>
    </message>
    <message>
        <source>Incluir Participante</source>
        <translation>Incluir participante</translation>
    </message>
    <message>
        <source>BRC</source>
        <translation>BRC</translation>
    </message>
    <message>
        <source>Carregando dados. Por favor aguarde...</source>
        <translation>Cargando datos. Por favor, espere...</translation>
    </message>
    <message>
        <source>Processo Compra</source>
        <translation>Proceso de compra</translation>
    </message>
    <message>
        <source>Este fornecedor não poderá ser o vencedor, pois não foram digitados os valores para o mesmo !</source>
        <translation>¡Este proveedor no podrá ser el ganador, porque no se escribieron sus valores !</translation>
    </message>
    <message>
        <source>Impresso</source>
        <translation>Impreso</translation>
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
        <translation>Imprimir propuesta</translation>
    </message>
    <message>
        <source>Imprimir a Proposta Compra</source>
        <translation>Imprimir la propuesta de compra</translation>
    </message>
    <message>
        <source>Enviar Proposta</source>
        <translation>Enviar propuesta</translation>
    </message>
    <message>
        <source>Enviar por E-mail a Proposta Compra</source>
        <translation>Enviar por e-mail la propuesta de compra</translation>
    </message>
    <message>
        <source>Enviar Convite</source>
        <translation>Enviar invitación</translation>
    </message>
    <message>
        <source>Enviar Convite por E-mail da Proposta Compra</source>
        <translation>Enviar por e-mail la invitación de la propuesta de compra</translation>
    </message>
    <message>
        <source>ATENÇÃO: Não existe(m) Fornecedor(es) Selecionado(s).</source>
        <translation>ATENCIÓN: No hay proveedor(es) seleccionado(s).</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios</name>
    <message>
        <source>Atenção! É obrigatório informar o Banco! Por favor, verifique!!</source>
        <translation>¡Atención! ¡Es obligatorio indicar el Banco! ¡Por favor, verifique!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar a Agência! Por favor, verifique!!</source>
        <translation>¡Atención! ¡Es obligatorio indicar la Agencia! ¡Por favor, verifique!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar o Digito da Agência! Por favor, verifique!!</source>
        <translation>¡Atención! ¡Es obligatorio indicar el Dígito de la Agencia! ¡Por favor, verifique!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar a Conta! Por favor, verifique!!</source>
        <translation>¡Atención! ¡Es obligatorio indicar la Cuenta! ¡Por favor, verifique!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar o Digito da Conta! Por favor, verifique!!</source>
        <translation>¡Atención! ¡Es obligatorio indicar el Dígito de la Cuenta! ¡Por favor, verifique!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!</source>
        <translation>¡Atención! ¡Es obligatorio indicar el Tipo de Clave Pix! ¡Por favor, verifique!!</translation>
    </message>
    <message>
        <source>Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!</source>
        <translation>¡Atención! ¡Es obligatorio indicar la Clave Pix! ¡Por favor, verifique!!</translation>
    </message>
    <message>
        <source>Padrão tipo chave E-mail está incorreto! Por favor, verifique!</source>
        <translation>¡El formato de la clave tipo E-mail es incorrecto! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!</source>
        <translation>¡El formato de la clave tipo CPF/CNPJ es incorrecto! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Chave Pix CPF/CNPJ inválida: os dígitos verificadores não conferem! Por favor, verifique!</source>
        <translation>¡Clave Pix CPF/CNPJ inválida: los dígitos verificadores no coinciden! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Padrão tipo chave Telefone está incorreto! Por favor, verifique!</source>
        <translation>¡El formato de la clave tipo Teléfono es incorrecto! ¡Por favor, verifique!</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompraEnviarOrdemCompra</name>
    <message>
        <source>Impresso</source>
        <translation>Impreso</translation>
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
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Valor Anterior</source>
        <translation>Valor Anterior</translation>
    </message>
    <message>
        <source>Valor Novo</source>
        <translation>Valor Nuevo</translation>
    </message>
    <message>
        <source>Observações</source>
        <translation>Observaciones</translation>
    </message>
</context>
<context>
    <name>korva::TF_CotacaoCompraUltimasCompras</name>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Nota Entrada</source>
        <translation>Nota de entrada</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Und</source>
        <translation>Ud.</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Código Empresa</source>
        <translation>Código de empresa</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Almacén</translation>
    </message>
    <message>
        <source>Participante</source>
        <translation>Participante</translation>
    </message>
    <message>
        <source>Qtde Ajustada</source>
        <translation>Cant. ajustada</translation>
    </message>
    <message>
        <source>Justiticativa</source>
        <translation>Justificación</translation>
    </message>
</context>
<context>
    <name>korva::TF_DetailGridBase</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Guardar e insertar un registro</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Guardar y cerrar la pantalla</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Grava e insere um novo registro</source>
        <translation>Guarda e inserta un nuevo registro</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Guarda y cierra la pantalla</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Añadir</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modificar</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>¿Desea eliminar el registro?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Datos modificados. ¿Desea guardar el registro?</translation>
    </message>
</context>
<context>
    <name>korva::TF_Detalhe_Solicitacao_Compra2_Novo</name>
    <message>
        <source>Detalhe Solicitação de Compra</source>
        <translation>Detalle de Solicitud de Compra</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Solicitação</source>
        <translation>Solicitud</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Tipo Solicitação</source>
        <translation>Tipo de solicitud</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Qtde</source>
        <translation>Cant.</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Marca</translation>
    </message>
    <message>
        <source>Prev. Entrega</source>
        <translation>Prev. entrega</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Observación</translation>
    </message>
    <message>
        <source>Solicitante</source>
        <translation>Solicitante</translation>
    </message>
    <message>
        <source>Uso Interno</source>
        <translation>Uso interno</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Almacén</translation>
    </message>
    <message>
        <source>Ordem Serviço</source>
        <translation>Orden de servicio</translation>
    </message>
    <message>
        <source>Atual</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>Mínimo</source>
        <translation>Mínimo</translation>
    </message>
    <message>
        <source>Máximo</source>
        <translation>Máximo</translation>
    </message>
    <message>
        <source>Mês atual</source>
        <translation>Mes actual</translation>
    </message>
    <message>
        <source>Mês anterior</source>
        <translation>Mes anterior</translation>
    </message>
    <message>
        <source>Consumo Médio</source>
        <translation>Consumo medio</translation>
    </message>
    <message>
        <source>Solicitações Pendentes</source>
        <translation>Solicitudes pendientes</translation>
    </message>
    <message>
        <source>Ordens Pendentes</source>
        <translation>Órdenes pendientes</translation>
    </message>
    <message>
        <source>Preço da última compra</source>
        <translation>Precio de la última compra</translation>
    </message>
    <message>
        <source>Objeto Custo</source>
        <translation>Objeto de Costo</translation>
    </message>
    <message>
        <source>Estoque</source>
        <translation>Existencias</translation>
    </message>
    <message>
        <source>Aplicação Direta</source>
        <translation>Aplicación directa</translation>
    </message>
    <message>
        <source>Prioridade Compra?</source>
        <translation>¿Prioridad de compra?</translation>
    </message>
    <message>
        <source>Classificação Consumo</source>
        <translation>Clasificación de consumo</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Cuenta Contable</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Compromiso</translation>
    </message>
    <message>
        <source>Geral</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Anexos</source>
        <translation>Adjuntos</translation>
    </message>
    <message>
        <source>Adiciona Anexo</source>
        <translation>Añadir adjunto</translation>
    </message>
    <message>
        <source>Exclui Anexo</source>
        <translation>Eliminar adjunto</translation>
    </message>
    <message>
        <source>Visualizar Anexo</source>
        <translation>Ver adjunto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Nome Arquivo</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>Envia p/ Fornecedor</source>
        <translation>Enviar al proveedor</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>ATENÇÃO: O almoxarifado </source>
        <translation>ATENCIÓN: ¡El almacén </translation>
    </message>
    <message>
        <source> não pertence a empresa </source>
        <translation> no pertenece a la empresa </translation>
    </message>
    <message>
        <source>, ou não pertence ao material </source>
        <translation>, o no pertenece al material </translation>
    </message>
    <message>
        <source>! Por favor, verifique! </source>
        <translation>! ¡Por favor, verifique! </translation>
    </message>
    <message>
        <source>Operação não permitida! Almoxarifado </source>
        <translation>¡Operación no permitida! ¡Almacén </translation>
    </message>
    <message>
        <source> desativado para o Material </source>
        <translation> desactivado para el material </translation>
    </message>
    <message>
        <source>! Verifique o cadastro de Materiais!</source>
        <translation>! ¡Verifique el registro de Materiales!</translation>
    </message>
    <message>
        <source>Para o material informado, o tipo de Aplicação deve ser Direta.</source>
        <translation>Para el material indicado, el tipo de aplicación debe ser Directa.</translation>
    </message>
    <message>
        <source>Material imcompatível com o tipo de solicitação!<byte value="xd"/>Para o tipo de soliticação ESTOQUE, somente serão aceitos materiais de estoque.</source>
        <translation>¡Material incompatible con el tipo de solicitud!<byte value="xd"/>Para el tipo de solicitud EXISTENCIAS, solo se aceptarán materiales de existencias.</translation>
    </message>
    <message>
        <source>Material não cadastrado para o almoxarifado informado ou não Existente !</source>
        <translation>¡Material no registrado para el almacén indicado o inexistente !</translation>
    </message>
    <message>
        <source>Material não Existente !</source>
        <translation>¡Material inexistente !</translation>
    </message>
    <message>
        <source>Usuário conectado não tem permissão para solicitar compra deste Material. Verificar permissão &quot;Solicitar Compra&quot; no cadastro de grupos de Família! !</source>
        <translation>El usuario conectado no tiene permiso para solicitar la compra de este material. ¡Verifique el permiso &quot;Solicitar compra&quot; en el registro de grupos de Familia! !</translation>
    </message>
    <message>
        <source>ATENÇÃO: O Material informado não possui um estoque padrão cadastrado !</source>
        <translation>ATENCIÓN: ¡El material indicado no tiene existencias predeterminadas registradas !</translation>
    </message>
    <message>
        <source>ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! </source>
        <translation>ATENCIÓN: ¡Según la identificación de este material, no está liberado para compra ! </translation>
    </message>
    <message>
        <source>Não será possível comprar este material, pois o grupo do mesmo está desativado! <byte value="xd"/>(FAMILIA = </source>
        <translation>¡No será posible comprar este material, ya que su grupo está desactivado! <byte value="xd"/>(FAMILIA = </translation>
    </message>
    <message>
        <source>Almoxarifado não cadastrado ou inativo no Sistema!</source>
        <translation>¡Almacén no registrado o inactivo en el sistema!</translation>
    </message>
    <message>
        <source>É necessário informar o Empenho !</source>
        <translation>¡Es necesario indicar el Compromiso !</translation>
    </message>
    <message>
        <source>Precisa digitar Solicitante !</source>
        <translation>¡Debe introducir el Solicitante !</translation>
    </message>
    <message>
        <source>Atenção! A Previsão de Entrega deve ser preenchida. Por favor, verifique!</source>
        <translation>¡Atención! La previsión de entrega debe completarse. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>A data de solicitação (%1)<byte value="xd"/>não pode ser maior do que a<byte value="xd"/>data prevista para entrega (%2).</source>
        <translation>La fecha de solicitud (%1)<byte value="xd"/>no puede ser posterior a la<byte value="xd"/>fecha prevista de entrega (%2).</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo %1</source>
        <translation>No se pudo leer el archivo %1</translation>
    </message>
    <message>
        <source>Deseja excluir o arquivo?</source>
        <translation>¿Desea eliminar el archivo?</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1</source>
        <translation>No se pudo guardar el archivo %1</translation>
    </message>
    <message>
        <source>Objeto de Custo Inexistente !</source>
        <translation>¡Objeto de Costo inexistente !</translation>
    </message>
    <message>
        <source>Objeto de Custo não esta Ativo!!</source>
        <translation>¡¡El Objeto de Costo no está activo!!</translation>
    </message>
    <message>
        <source>Conta contábil inexistente !</source>
        <translation>¡Cuenta contable inexistente !</translation>
    </message>
    <message>
        <source>Empenho Inexistente !</source>
        <translation>¡Compromiso inexistente !</translation>
    </message>
    <message>
        <source>Empenho Desativado!!</source>
        <translation>¡¡Compromiso desactivado!!</translation>
    </message>
    <message>
        <source>Código conta contábil informado não existe</source>
        <translation>El código de cuenta contable indicado no existe</translation>
    </message>
    <message>
        <source>Conta contábil inválida para esta empresa</source>
        <translation>Cuenta contable inválida para esta empresa</translation>
    </message>
    <message>
        <source>Conta contábil inválida para o material informado (Material: </source>
        <translation>Cuenta contable inválida para el material indicado (Material: </translation>
    </message>
    <message>
        <source>Só serão permitidas o uso das contas contábeis configuradas na aba &quot;Consumo&quot; do cadastro do grupo deste material(Grupo: </source>
        <translation>Solo se permitirá el uso de las cuentas contables configuradas en la pestaña &quot;Consumo&quot; del registro del grupo de este material(Grupo: </translation>
    </message>
    <message>
        <source>Usuário não tem Permissão para esta Empresa! - Verifique!</source>
        <translation>¡El usuario no tiene permiso para esta empresa! - ¡Verifique!</translation>
    </message>
    <message>
        <source>Funcionário Inexistente !</source>
        <translation>¡Empleado inexistente !</translation>
    </message>
    <message>
        <source>Ordem de Serviço Inexistente ou Encerrada!</source>
        <translation>¡Orden de servicio inexistente o cerrada!</translation>
    </message>
</context>
<context>
    <name>korva::TF_EntryGrid2</name>
    <message>
        <source>Permissões</source>
        <translation>Permisos</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Modificar</translation>
    </message>
</context>
<context>
    <name>korva::TF_EntryGrid5</name>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Buscar</translation>
    </message>
</context>
<context>
    <name>korva::TF_EntryGridBase</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Crea un nuevo registro</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Modificar</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Modifica el registro actual</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Elimina el registro actual</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filtra los datos</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Imprime el informe de verificación</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listado </translation>
    </message>
    <message>
        <source>Total: %1 (filtrados)</source>
        <translation>Total: %1 (filtrados)</translation>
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
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Banco de dados não encontrado.</source>
        <translation>Base de datos no encontrada.</translation>
    </message>
</context>
<context>
    <name>korva::TF_FiltroGlobal</name>
    <message>
        <source>Campos disponíveis</source>
        <translation>Campos disponibles</translation>
    </message>
    <message>
        <source>Critério</source>
        <translation>Criterio</translation>
    </message>
    <message>
        <source>Operadores</source>
        <translation>Operadores</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Igual</translation>
    </message>
    <message>
        <source>Diferente</source>
        <translation>Diferente</translation>
    </message>
    <message>
        <source>Menor</source>
        <translation>Menor</translation>
    </message>
    <message>
        <source>Menor ou Igual</source>
        <translation>Menor o igual</translation>
    </message>
    <message>
        <source>Maior</source>
        <translation>Mayor</translation>
    </message>
    <message>
        <source>Maior ou Igual</source>
        <translation>Mayor o igual</translation>
    </message>
    <message>
        <source>Abre Parênteses</source>
        <translation>Abrir paréntesis</translation>
    </message>
    <message>
        <source>Fecha Parênteses</source>
        <translation>Cerrar paréntesis</translation>
    </message>
    <message>
        <source>E</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>O</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Comienza por</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Criterio de selección</translation>
    </message>
    <message>
        <source>Classificar por</source>
        <translation>Ordenar por</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Ordenación</translation>
    </message>
    <message>
        <source>Valor igual a</source>
        <translation>Valor igual a</translation>
    </message>
    <message>
        <source>Diferente de</source>
        <translation>Diferente de</translation>
    </message>
    <message>
        <source>Menor que</source>
        <translation>Menor que</translation>
    </message>
    <message>
        <source>Menor ou igual a</source>
        <translation>Menor o igual a</translation>
    </message>
    <message>
        <source>Maior que</source>
        <translation>Mayor que</translation>
    </message>
    <message>
        <source>Maior ou igual a</source>
        <translation>Mayor o igual a</translation>
    </message>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>&amp;Limpar</source>
        <translation>&amp;Limpiar</translation>
    </message>
    <message>
        <source>&amp;Restaurar</source>
        <translation>&amp;Restaurar</translation>
    </message>
    <message>
        <source>&amp;Adiciona &gt;&gt;</source>
        <translation>&amp;Añadir &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Remove</source>
        <translation>&lt;&lt; &amp;Quitar</translation>
    </message>
    <message>
        <source>Decrescente</source>
        <translation>Descendente</translation>
    </message>
    <message>
        <source>Selecione um campo disponível!</source>
        <translation>¡Seleccione un campo disponible!</translation>
    </message>
    <message>
        <source>Nenhum campo foi selecionado !</source>
        <translation>¡No se ha seleccionado ningún campo!</translation>
    </message>
    <message>
        <source>Valor Inicial</source>
        <translation>Valor inicial</translation>
    </message>
    <message>
        <source>Valor Final</source>
        <translation>Valor final</translation>
    </message>
</context>
<context>
    <name>korva::TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>Incluir</source>
        <translation>Incluir</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Campo inválido no critério: &quot;%1&quot;</source>
        <translation>Campo inválido en el criterio: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Operador inválido no critério: &quot;%1&quot;</source>
        <translation>Operador inválido en el criterio: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Conector inválido no critério: &quot;%1&quot;</source>
        <translation>Conector inválido en el criterio: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>¡Error en el criterio de selección!</translation>
    </message>
</context>
<context>
    <name>korva::TF_FormBase</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un título&gt;</translation>
    </message>
</context>
<context>
    <name>korva::TF_Historico_Consumo_Compras</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Ano Sol.</source>
        <translation>Año sol.</translation>
    </message>
    <message>
        <source>Nº Sol.</source>
        <translation>N.º sol.</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Consulta e Impressão de Solicitações de Compra</source>
        <translation>Consulta e impresión de Solicitudes de Compra</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Solicitações</source>
        <translation>Solicitudes</translation>
    </message>
    <message>
        <source>&amp;Consultar</source>
        <translation>&amp;Consultar</translation>
    </message>
    <message>
        <source>Selecionar tudo ...</source>
        <translation>Seleccionar todo ...</translation>
    </message>
    <message>
        <source>&lt; Todos &gt;</source>
        <translation>&lt; Todos &gt;</translation>
    </message>
    <message>
        <source>&lt; Todas &gt;</source>
        <translation>&lt; Todas &gt;</translation>
    </message>
    <message>
        <source>Data Inicial ou Data Final não pode ser nula !</source>
        <translation>¡La fecha inicial o la fecha final no puede estar vacía !</translation>
    </message>
    <message>
        <source>Data Inicial não pode ser maior que Data Final !</source>
        <translation>¡La fecha inicial no puede ser posterior a la fecha final !</translation>
    </message>
    <message>
        <source>É necessário selecionar as solicitações !</source>
        <translation>¡Es necesario seleccionar las solicitudes !</translation>
    </message>
    <message>
        <source>Não Houve Compras no Período de </source>
        <translation>No hubo compras en el período del </translation>
    </message>
    <message>
        <source> à </source>
        <translation> al </translation>
    </message>
</context>
<context>
    <name>korva::TF_IdentificacaoCreditoPagar</name>
    <message>
        <source>Identificação Crédito Fornecedor</source>
        <translation>Identificación de crédito del proveedor</translation>
    </message>
</context>
<context>
    <name>korva::TF_IdentificacaoCreditoPagarDetalhe</name>
    <message>
        <source>ATENÇÃO: O Total líquido dos títulos, ultrapassa o valor do crédito !</source>
        <translation>ATENCIÓN: ¡El total neto de los títulos supera el valor del crédito !</translation>
    </message>
    <message>
        <source>Detalhes Crédito Fornecedor</source>
        <translation>Detalles del crédito del proveedor</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Tipo Baixa</source>
        <translation>Tipo de liquidación</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Valor Pendente</source>
        <translation>Valor pendiente</translation>
    </message>
    <message>
        <source>Títulos</source>
        <translation>Títulos</translation>
    </message>
    <message>
        <source>&amp;Critério</source>
        <translation>&amp;Criterio</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Número Título</source>
        <translation>Número de título</translation>
    </message>
    <message>
        <source>Código Barras</source>
        <translation>Código de barras</translation>
    </message>
    <message>
        <source>&amp;Baixar</source>
        <translation>&amp;Liquidar</translation>
    </message>
    <message>
        <source>Baixar(&amp;Detalhes)</source>
        <translation>Liquidar(&amp;detalles)</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Modificar</translation>
    </message>
    <message>
        <source>Exclui</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Título</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Bruto</source>
        <translation>Bruto</translation>
    </message>
    <message>
        <source>Acréscimos</source>
        <translation>Recargos</translation>
    </message>
    <message>
        <source>Descontos</source>
        <translation>Descuentos</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Neto</translation>
    </message>
</context>
<context>
    <name>korva::TF_Loading</name>
    <message>
        <source>Por favor aguarde. Processanando as informações...</source>
        <translation>Por favor, espere. Procesando la información...</translation>
    </message>
    <message>
        <source>por favor aguarde</source>
        <translation>por favor, espere</translation>
    </message>
</context>
<context>
    <name>korva::TF_Notify</name>
    <message>
        <source>Não foi possível abrir o arquivo &quot;%1&quot;: o caminho não é absoluto.</source>
        <translation>No se pudo abrir el archivo &quot;%1&quot;: la ruta no es absoluta.</translation>
    </message>
    <message>
        <source>Não foi possível abrir o arquivo &quot;%1&quot;: %2</source>
        <translation>No se pudo abrir el archivo &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Erro ao gerar Anexo Notificação. Erro: </source>
        <translation>Error al generar el adjunto de la notificación. Error: </translation>
    </message>
    <message>
        <source>Erro ao gerar Notificação. Erro: </source>
        <translation>Error al generar la notificación. Error: </translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón social</translation>
    </message>
    <message>
        <source>e-mail</source>
        <translation>e-mail</translation>
    </message>
    <message>
        <source>Notificação</source>
        <translation>Notificación</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Enviar</translation>
    </message>
    <message>
        <source>Enviar Notificação</source>
        <translation>Enviar notificación</translation>
    </message>
    <message>
        <source>Remetente</source>
        <translation>Remitente</translation>
    </message>
    <message>
        <source>Assunto</source>
        <translation>Asunto</translation>
    </message>
    <message>
        <source>Selecionar o Assunto</source>
        <translation>Seleccionar el asunto</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Destinatários</source>
        <translation>Destinatarios</translation>
    </message>
    <message>
        <source>Adicionar e-mail ao destinatário</source>
        <translation>Añadir e-mail al destinatario</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Anexo</source>
        <translation>Adjunto</translation>
    </message>
    <message>
        <source>Anexar Arquivo</source>
        <translation>Adjuntar archivo</translation>
    </message>
    <message>
        <source>Remover Anexo</source>
        <translation>Quitar adjunto</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>ATENÇÃO: O Arquivo &quot; %1&quot; já foi anexado. Por favor verifique.</source>
        <translation>ATENCIÓN: El archivo &quot; %1&quot; ya fue adjuntado. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Arquivo não encontrado: %1</source>
        <translation>Archivo no encontrado: %1</translation>
    </message>
    <message>
        <source>É Necessário Informar uma Mensagem para a Entidade: </source>
        <translation>Es necesario indicar un mensaje para la entidad: </translation>
    </message>
    <message>
        <source>É Necessário Informar o Remetente para a Entidade: </source>
        <translation>Es necesario indicar el remitente para la entidad: </translation>
    </message>
    <message>
        <source>É Necessário Informar o Assunto para a Entidade: </source>
        <translation>Es necesario indicar el asunto para la entidad: </translation>
    </message>
    <message>
        <source>É Necessário informar o Email para a Entidade: </source>
        <translation>Es necesario indicar el e-mail para la entidad: </translation>
    </message>
    <message>
        <source>Email Inválido para a Entidade: </source>
        <translation>E-mail inválido para la entidad: </translation>
    </message>
    <message>
        <source>Deseja Enviar as Notificações?</source>
        <translation>¿Desea enviar las notificaciones?</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique.</source>
        <translation>¡ATENCIÓN! No hay destinatario(s) seleccionado(s). Por favor, verifique.</translation>
    </message>
    <message>
        <source>Notificações Geradas com Sucesso!</source>
        <translation>¡Notificaciones generadas con éxito!</translation>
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
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
</context>
<context>
    <name>korva::TF_PesquisaGlobal</name>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Considera el contenido del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Comienza por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Considera el inicio del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Considera el final del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
</context>
<context>
    <name>korva::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Indique una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;!</translation>
    </message>
</context>
<context>
    <name>korva::TF_PesquisaWrapped</name>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Data inválida: &quot;%1&quot;.
Informe a data no formato DD/MM/AAAA.</source>
        <translation>Fecha inválida: &quot;%1&quot;.
Indique la fecha en el formato DD/MM/AAAA.</translation>
    </message>
    <message>
        <source>Número inválido: &quot;%1&quot;.
Informe o número com a vírgula decimal, por exemplo 1.234,5.</source>
        <translation>Número inválido: &quot;%1&quot;.
Indique el número con coma decimal, por ejemplo 1.234,5.</translation>
    </message>
    <message>
        <source>Selecione uma coluna da lista para pesquisar.</source>
        <translation>Seleccione una columna de la lista para buscar.</translation>
    </message>
</context>
<context>
    <name>korva::TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página completa</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño normal</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>korva::TF_Print_Form</name>
    <message>
        <source>Relatorio</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>Exibe o relatório no vídeo</source>
        <translation>Muestra el informe en pantalla</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprime o relatório</source>
        <translation>Imprime el informe</translation>
    </message>
    <message>
        <source>Fecha a tela</source>
        <translation>Cierra la pantalla</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
</context>
<context>
    <name>korva::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de inconsistencias de contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
</context>
<context>
    <name>korva::TF_Rel_Historico_Consumo_Compras</name>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>CNPJ / CPF</source>
        <translation>CNPJ / CPF</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Prev. Ent.</source>
        <translation>Prev. ent.</translation>
    </message>
    <message>
        <source>Qtd. Req.</source>
        <translation>Cant. sol.</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Contato:</source>
        <translation>Contacto:</translation>
    </message>
    <message>
        <source>Telefone:</source>
        <translation>Teléfono:</translation>
    </message>
    <message>
        <source>Ordem Compra:</source>
        <translation>Orden de Compra:</translation>
    </message>
    <message>
        <source>Solicitação de Compras</source>
        <translation>Solicitud de Compra</translation>
    </message>
    <message>
        <source>Solicitação:</source>
        <translation>Solicitud:</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Solicitante:</source>
        <translation>Solicitante:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Fecha:</translation>
    </message>
    <message>
        <source>Material:</source>
        <translation>Material:</translation>
    </message>
    <message>
        <source>Grupo:</source>
        <translation>Grupo:</translation>
    </message>
    <message>
        <source>Família:</source>
        <translation>Familia:</translation>
    </message>
    <message>
        <source>Data de Necessidade:</source>
        <translation>Fecha de necesidad:</translation>
    </message>
    <message>
        <source>Quantidade:</source>
        <translation>Cantidad:</translation>
    </message>
    <message>
        <source>ICMS Entrada:</source>
        <translation>ICMS entrada:</translation>
    </message>
    <message>
        <source>IPI Entrada:</source>
        <translation>IPI entrada:</translation>
    </message>
    <message>
        <source>ICMS Saída:</source>
        <translation>ICMS salida:</translation>
    </message>
    <message>
        <source>IPI Saída:</source>
        <translation>IPI salida:</translation>
    </message>
    <message>
        <source>Observação:</source>
        <translation>Observación:</translation>
    </message>
    <message>
        <source>Consumo nos últimos 6 meses</source>
        <translation>Consumo en los últimos 6 meses</translation>
    </message>
    <message>
        <source>Média de Consumo:</source>
        <translation>Consumo medio:</translation>
    </message>
    <message>
        <source>Est. Mínimo:</source>
        <translation>Exist. mínimas:</translation>
    </message>
    <message>
        <source>Qtd Estoque:</source>
        <translation>Cant. existencias:</translation>
    </message>
    <message>
        <source>Lead Time:</source>
        <translation>Plazo de reposición:</translation>
    </message>
    <message>
        <source>3 Últimas Compras</source>
        <translation>Últimas 3 compras</translation>
    </message>
    <message>
        <source>4 Últimas Solicitações</source>
        <translation>Últimas 4 solicitudes</translation>
    </message>
    <message>
        <source>Qtde Solicitada</source>
        <translation>Cant. solicitada</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
</context>
<context>
    <name>korva::TF_Relatorio_Default</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Título del informe</translation>
    </message>
    <message>
        <source>Korva - Compra de Suprimentos</source>
        <translation>Korva - Compra de Suministros</translation>
    </message>
    <message>
        <source>Emissão: </source>
        <translation>Emisión: </translation>
    </message>
    <message>
        <source>Página: </source>
        <translation>Página: </translation>
    </message>
</context>
<context>
    <name>korva::TF_Single_Form</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Cerra la pantalla</source>
        <translation>Cierra la pantalla</translation>
    </message>
    <message>
        <source>&amp;Salir</source>
        <translation>&amp;Salir</translation>
    </message>
</context>
<context>
    <name>korva::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>korva::TF_Solicitacao_Compra2_Novo</name>
    <message>
        <source>Não é possível realizar esta operação com um material bloqueado !</source>
        <translation>¡No es posible realizar esta operación con un material bloqueado !</translation>
    </message>
    <message>
        <source>&amp;Baixar</source>
        <translation>Dar de &amp;baja</translation>
    </message>
    <message>
        <source>&amp;Cancelar baixa</source>
        <translation>&amp;Cancelar baja</translation>
    </message>
    <message>
        <source>Executar Consulta</source>
        <translation>Ejecutar consulta</translation>
    </message>
    <message>
        <source>Solicitação de Compra</source>
        <translation>Solicitud de Compra</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Aguardando Aprovação</source>
        <translation>En espera de aprobación</translation>
    </message>
    <message>
        <source>Aprovadas</source>
        <translation>Aprobadas</translation>
    </message>
    <message>
        <source>Não Aprovadas</source>
        <translation>No aprobadas</translation>
    </message>
    <message>
        <source>Em Compra</source>
        <translation>En compra</translation>
    </message>
    <message>
        <source>Compradas</source>
        <translation>Compradas</translation>
    </message>
    <message>
        <source>Baixadas</source>
        <translation>Dadas de baja</translation>
    </message>
    <message>
        <source>Executar consulta F9</source>
        <translation>Ejecutar consulta F9</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Solicitação(ões)</source>
        <translation>Solicitud(es)</translation>
    </message>
    <message>
        <source>Baixar</source>
        <translation>Dar de baja</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Legenda</source>
        <translation>&amp;Leyenda</translation>
    </message>
    <message>
        <source>Limpar Solicitação(ões)</source>
        <translation>Limpiar solicitud(es)</translation>
    </message>
    <message>
        <source>Clique no registro e utilize Ctrl + A para seleção das solicitações</source>
        <translation>Haga clic en el registro y utilice Ctrl + A para seleccionar las solicitudes</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>Nº Solicitação</source>
        <translation>N.º de solicitud</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Und.</source>
        <translation>Ud.</translation>
    </message>
    <message>
        <source>Obj. de Custo</source>
        <translation>Obj. de Costo</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Cuenta Contable</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Compromiso</translation>
    </message>
    <message>
        <source>Família</source>
        <translation>Familia</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Data Aprovação</source>
        <translation>Fecha de aprobación</translation>
    </message>
    <message>
        <source>Usuário Aprovação</source>
        <translation>Usuario de aprobación</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;Todos&gt;</translation>
    </message>
    <message>
        <source>Tipo selecionado incorreto!! Selecione outro.</source>
        <translation>¡¡Tipo seleccionado incorrecto!! Seleccione otro.</translation>
    </message>
    <message>
        <source>Selecione a(s) solicitação(ões) primeiro!</source>
        <translation>¡Seleccione primero la(s) solicitud(es)!</translation>
    </message>
    <message>
        <source>Deseja baixar o(s) registro(s) selecionado(s) ?</source>
        <translation>¿Desea dar de baja el/los registro(s) seleccionado(s) ?</translation>
    </message>
    <message>
        <source>Registro(s) não baixado(s)!</source>
        <translation>¡Registro(s) no dado(s) de baja!</translation>
    </message>
    <message>
        <source>Registro(s) baixado(s)!!</source>
        <translation>¡¡Registro(s) dado(s) de baja!!</translation>
    </message>
    <message>
        <source>Deseja cancelar a(s) baixa(s) deste(s) registro(s) ?</source>
        <translation>¿Desea cancelar la(s) baja(s) de este/estos registro(s) ?</translation>
    </message>
    <message>
        <source>Baixa(s) cancelada(s)!</source>
        <translation>¡Baja(s) cancelada(s)!</translation>
    </message>
    <message>
        <source>Registro(s) cancelado(s)!!</source>
        <translation>¡¡Registro(s) cancelado(s)!!</translation>
    </message>
    <message>
        <source>Material não pertence ao almoxarifado informado, verifique!</source>
        <translation>¡El material no pertenece al almacén indicado, verifique!</translation>
    </message>
    <message>
        <source>ATENÇÃO: Este material não possui uma unidade conversão default !</source>
        <translation>ATENCIÓN: ¡Este material no tiene una unidad de conversión predeterminada !</translation>
    </message>
    <message>
        <source>ATENÇÃO: Este material não está liberado para compra.<byte value="xd"/>Por favor entre em contato com o Departamento de Compras.</source>
        <translation>ATENCIÓN: Este material no está liberado para compra.<byte value="xd"/>Por favor, póngase en contacto con el Departamento de Compras.</translation>
    </message>
    <message>
        <source>ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! </source>
        <translation>ATENCIÓN: ¡Según la identificación de este material, no está liberado para compra ! </translation>
    </message>
    <message>
        <source>Não será possível comprar este material, pois o grupo do mesmo está desativado! <byte value="xd"/>(FAMILIA = </source>
        <translation>¡No será posible comprar este material, ya que su grupo está desactivado! <byte value="xd"/>(FAMILIA = </translation>
    </message>
    <message>
        <source>ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo informado !</source>
        <translation>ATENCIÓN: ¡El usuario actual no tiene permiso para utilizar el Objeto de Costo indicado !</translation>
    </message>
    <message>
        <source>A quantidade deve ser maior ZERO !</source>
        <translation>¡La cantidad debe ser mayor que CERO !</translation>
    </message>
    <message>
        <source>Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano de Contas! </source>
        <translation>¡Cuenta Contable inválida, no perteneciente a la empresa o no visible en el Módulo Financiero! ¡Es necesario configurarla en el registro del Plan de Cuentas! </translation>
    </message>
    <message>
        <source>Já existem Solicitações de Compra/Ordens de Compra pendentes deste material. Realmente deseja continuar? </source>
        <translation>Ya existen Solicitudes de Compra/Órdenes de Compra pendientes de este material. ¿Realmente desea continuar? </translation>
    </message>
    <message>
        <source>Solicitação(ões) em processo de compra não pode(m) ser baixada(s): %1</source>
        <translation>La(s) solicitud(es) en proceso de compra no puede(n) darse de baja: %1</translation>
    </message>
    <message>
        <source>ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!</source>
        <translation>ATENCIÓN: Objeto de costo no indicado para el usuario actual. ¡Verifique!</translation>
    </message>
    <message>
        <source>Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! </source>
        <translation>¡Objeto de Costo no permitido para esta Cuenta Contable! ¡Verificar la tabla de prorrateo! </translation>
    </message>
</context>
<context>
    <name>korva::TF_Solicitacao_Compra2_Novo_Legenda</name>
    <message>
        <source>Legenda</source>
        <translation>Leyenda</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Aguardando Aprovação</source>
        <translation>En espera de aprobación</translation>
    </message>
    <message>
        <source>Aprovadas</source>
        <translation>Aprobadas</translation>
    </message>
    <message>
        <source>Não Aprovadas</source>
        <translation>No aprobadas</translation>
    </message>
    <message>
        <source>Em Compra</source>
        <translation>En compra</translation>
    </message>
    <message>
        <source>Compradas</source>
        <translation>Compradas</translation>
    </message>
    <message>
        <source>Baixadas</source>
        <translation>Dadas de baja</translation>
    </message>
</context>
<context>
    <name>korva::TF_SolicitacoesPendentes</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Solicitações Pendentes</source>
        <translation>Solicitudes pendientes</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
</context>
<context>
    <name>korva::TFilter</name>
    <message>
        <source>Filter</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>korva::TOrderDocument</name>
    <message>
        <source>SEQ.</source>
        <translation>SEC.</translation>
    </message>
    <message>
        <source>QTDE</source>
        <translation>CANT.</translation>
    </message>
    <message>
        <source>UND</source>
        <translation>UD.</translation>
    </message>
    <message>
        <source>COD. INTERNO</source>
        <translation>CÓD. INTERNO</translation>
    </message>
    <message>
        <source>PRODUTO</source>
        <translation>PRODUCTO</translation>
    </message>
    <message>
        <source>MARCA</source>
        <translation>MARCA</translation>
    </message>
    <message>
        <source>VALOR UNITÁRIO</source>
        <translation>PRECIO UNITARIO</translation>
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
        <translation>Flete:</translation>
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
        <translation>Descuentos:</translation>
    </message>
    <message>
        <source>Acréscimos:</source>
        <translation>Recargos:</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Gerente</source>
        <translation>Gerente</translation>
    </message>
    <message>
        <source>Aprovação</source>
        <translation>Aprobación</translation>
    </message>
</context>
<context>
    <name>korva::TReport</name>
    <message>
        <source>Não foi possível iniciar a impressão do relatório.</source>
        <translation>No fue posible iniciar la impresión del informe.</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 de %2</translation>
    </message>
</context>
<context>
    <name>korva::purchasing</name>
    <message>
        <source>Valor unitário das últimas compras</source>
        <translation>Precio unitario de las últimas compras</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Observações e Histórico do Processo </source>
        <translation>Observaciones e historial del proceso </translation>
    </message>
    <message>
        <source>Pag.: </source>
        <translation>Pág.: </translation>
    </message>
    <message>
        <source>Fornecedor:</source>
        <translation>Proveedor:</translation>
    </message>
    <message>
        <source>Histórico Alterações Materiais</source>
        <translation>Historial de cambios de materiales</translation>
    </message>
    <message>
        <source>Observações Proposta</source>
        <translation>Observaciones de la propuesta</translation>
    </message>
    <message>
        <source>Observações Fornecedor</source>
        <translation>Observaciones del proveedor</translation>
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
        <translation>El material %1 ya no forma parte de la cotización de este proveedor. Actualice la pantalla y escriba nuevamente.</translation>
    </message>
</context>
<context>
    <name>korva::purchasing::ProposalReport</name>
    <message>
        <source>ITEM</source>
        <translation>ÍTEM</translation>
    </message>
    <message>
        <source>PRODUTO</source>
        <translation>PRODUCTO</translation>
    </message>
    <message>
        <source>QTDE</source>
        <translation>CANT.</translation>
    </message>
    <message>
        <source>UND</source>
        <translation>UD.</translation>
    </message>
    <message>
        <source>IMPOSTO</source>
        <translation>IMPUESTO</translation>
    </message>
    <message>
        <source>MARCA</source>
        <translation>MARCA</translation>
    </message>
    <message>
        <source>VALOR UNIT.</source>
        <translation>PRECIO UNIT.</translation>
    </message>
    <message>
        <source>VALOR TOTAL</source>
        <translation>VALOR TOTAL</translation>
    </message>
    <message>
        <source>PRAZO ENTR.</source>
        <translation>PLAZO ENTR.</translation>
    </message>
    <message>
        <source>CÓD. INTERNO</source>
        <translation>CÓD. INTERNO</translation>
    </message>
    <message>
        <source>Endereço:</source>
        <translation>Dirección:</translation>
    </message>
    <message>
        <source>Município:</source>
        <translation>Municipio:</translation>
    </message>
    <message>
        <source>Fone/Fax:</source>
        <translation>Tel./Fax:</translation>
    </message>
    <message>
        <source>CNPJ / I.E:</source>
        <translation>CNPJ / I.E:</translation>
    </message>
    <message>
        <source>Processo Compra:</source>
        <translation>Proceso de compra:</translation>
    </message>
    <message>
        <source>Solicitamos proposta para fornecimento de materiais abaixo relacionados.</source>
        <translation>Solicitamos propuesta para el suministro de los materiales relacionados a continuación.</translation>
    </message>
    <message>
        <source>Obs: Devolver sua proposta neste mesmo impresso.</source>
        <translation>Obs.: Devuelva su propuesta en este mismo formulario.</translation>
    </message>
    <message>
        <source>Fornecedor:</source>
        <translation>Proveedor:</translation>
    </message>
    <message>
        <source>Cidade:</source>
        <translation>Ciudad:</translation>
    </message>
    <message>
        <source>CNPJ:</source>
        <translation>CNPJ:</translation>
    </message>
    <message>
        <source>Inscr. Estadual:</source>
        <translation>Inscr. Estatal:</translation>
    </message>
    <message>
        <source>Vendedor(a):</source>
        <translation>Vendedor(a):</translation>
    </message>
    <message>
        <source>Fone:</source>
        <translation>Tel.:</translation>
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
        <translation>Fecha de entrega:</translation>
    </message>
    <message>
        <source>Observação:</source>
        <translation>Observación:</translation>
    </message>
    <message>
        <source>Local de Entrega:</source>
        <translation>Lugar de entrega:</translation>
    </message>
    <message>
        <source>OBS:</source>
        <translation>OBS.:</translation>
    </message>
    <message>
        <source>Condições de Fornecimentos:</source>
        <translation>Condiciones de suministro:</translation>
    </message>
    <message>
        <source>Pagamento:</source>
        <translation>Pago:</translation>
    </message>
    <message>
        <source>Frete por Conta:      (  ) Emitente    (  ) Destinatário    (  ) A Retirar</source>
        <translation>Flete por cuenta de:      (  ) Emisor    (  ) Destinatario    (  ) A retirar</translation>
    </message>
    <message>
        <source>Entrega Local:</source>
        <translation>Lugar de entrega:</translation>
    </message>
    <message>
        <source>Frete:</source>
        <translation>Flete:</translation>
    </message>
    <message>
        <source>Valor Total:</source>
        <translation>Valor total:</translation>
    </message>
    <message>
        <source>Prazo Entrega:</source>
        <translation>Plazo de entrega:</translation>
    </message>
    <message>
        <source>Korva - Compra de Suprimentos</source>
        <translation>Korva - Compra de Suministros</translation>
    </message>
    <message>
        <source>Não foi possível criar a planilha %1.</source>
        <translation>No se pudo crear la hoja de cálculo %1.</translation>
    </message>
    <message>
        <source>Erro ao gravar a planilha %1: %2</source>
        <translation>Error al guardar la hoja de cálculo %1: %2</translation>
    </message>
    <message>
        <source>OBSERVAÇÃO</source>
        <translation>OBSERVACIÓN</translation>
    </message>
    <message>
        <source>Frete por Conta:</source>
        <translation>Flete por cuenta de:</translation>
    </message>
    <message>
        <source>Emitente</source>
        <translation>Emisor</translation>
    </message>
    <message>
        <source>Destinatário</source>
        <translation>Destinatario</translation>
    </message>
    <message>
        <source>A Retirar</source>
        <translation>A retirar</translation>
    </message>
</context>
<context>
    <name>korva::purchasing::TextosEncerramento</name>
    <message>
        <source>É necessário informar os Prazos! </source>
        <translation>¡Es necesario indicar los plazos! </translation>
    </message>
    <message>
        <source>É necessário digitar os valores dos materiais !</source>
        <translation>¡Es necesario introducir los valores de los materiales !</translation>
    </message>
    <message>
        <source>Cotação já Desfeita por Outro Usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar a sua tela! </source>
        <translation>¡Cotización ya deshecha por otro usuario! ¡Por favor, salga y vuelva a entrar en este Proceso de Compra para actualizar su pantalla! </translation>
    </message>
    <message>
        <source>Cotação já encerrada por Outro Usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar a sua tela! </source>
        <translation>¡Cotización ya cerrada por otro usuario! ¡Por favor, salga y vuelva a entrar en este Proceso de Compra para actualizar su pantalla! </translation>
    </message>
    <message>
        <source>Deseja fechar a compra?</source>
        <translation>¿Desea cerrar la compra?</translation>
    </message>
    <message>
        <source>Deseja reabrir a compra?</source>
        <translation>¿Desea reabrir la compra?</translation>
    </message>
    <message>
        <source>Não é possível Fechar a Compra sem antes Apurar o Vencedor! Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! </source>
        <translation>¡No es posible cerrar la compra sin antes determinar el ganador! ¡Por favor, salga y vuelva a entrar en este Proceso de Compra para actualizar su pantalla! </translation>
    </message>
    <message>
        <source>Esta Compra já foi reaberta por outro usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! </source>
        <translation>¡Esta compra ya fue reabierta por otro usuario! ¡Por favor, salga y vuelva a entrar en este Proceso de Compra para actualizar su pantalla! </translation>
    </message>
    <message>
        <source>Esta Compra já foi fechada por outro usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! </source>
        <translation>¡Esta compra ya fue cerrada por otro usuario! ¡Por favor, salga y vuelva a entrar en este Proceso de Compra para actualizar su pantalla! </translation>
    </message>
    <message>
        <source>! Atenção! Não é possível fechar a compra sem os itens informados! </source>
        <translation>! ¡Atención! ¡No es posible cerrar la compra sin indicar los artículos! </translation>
    </message>
    <message>
        <source>Deseja excluir a solicitação?</source>
        <translation>¿Desea eliminar la solicitud?</translation>
    </message>
    <message>
        <source>A Data de Validade deve ser maior ou igual a data atual! </source>
        <translation>¡La fecha de validez debe ser mayor o igual que la fecha actual! </translation>
    </message>
    <message>
        <source>Não é possível alterar os dados, a cotação está encerrada!</source>
        <translation>¡No es posible modificar los datos, la cotización está cerrada!</translation>
    </message>
</context>
<context>
    <name>korva::purchasing::TextosVencedor</name>
    <message>
        <source>O processo de cancelamento da Apuração do Vencedor já foi feito por outro usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! </source>
        <translation>¡Otro usuario ya canceló la determinación del ganador! Por favor, salga y vuelva a entrar en este Proceso de Compra para actualizar su pantalla! </translation>
    </message>
    <message>
        <source>O Vencedor já foi apurado por outro usuário! Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua tela! </source>
        <translation>¡Otro usuario ya determinó el ganador! Por favor, salga y vuelva a entrar en este Proceso de Compra para actualizar su pantalla! </translation>
    </message>
    <message>
        <source>Os participantes (</source>
        <translation>Los participantes (</translation>
    </message>
    <message>
        <source>) ainda não encerraram a cotação !</source>
        <translation>) todavía no cerraron la cotización !</translation>
    </message>
    <message>
        <source>Deseja apurar o vencedor deste processo de compra ?</source>
        <translation>¿Desea determinar el ganador de este proceso de compra ?</translation>
    </message>
    <message>
        <source>ATENÇÃO: Não foi digitado valor em nenhuma cotação para o material </source>
        <translation>ATENCIÓN: No se escribió ningún valor en ninguna cotización para el material </translation>
    </message>
    <message>
        <source>ATENÇÃO. De acordo com o valor das cotações deste processo será necessário haver %1 fornecedores participantes. Por favor, adicione mais participantes ao processo para prosseguir</source>
        <translation>ATENCIÓN. Según el valor de las cotizaciones de este proceso, serán necesarios %1 proveedores participantes. Por favor, agregue más participantes al proceso para continuar</translation>
    </message>
    <message>
        <source>ATENÇÃO. Não foi possível obter o Vendedor para o Material (</source>
        <translation>ATENCIÓN. No fue posible obtener el ganador para el Material (</translation>
    </message>
    <message>
        <source>, não há fornecedor(es) informado(s) com homologação BRC Vigente.</source>
        <translation>, no hay proveedor(es) informado(s) con homologación BRC vigente.</translation>
    </message>
    <message>
        <source>Deseja cancelar o processo de apuração do vencedor deste processo de compra ?</source>
        <translation>¿Desea cancelar la determinación del ganador de este proceso de compra ?</translation>
    </message>
    <message>
        <source>Não é possível alterar os dados, a cotação está encerrada!</source>
        <translation>¡No es posible modificar los datos, la cotización está cerrada!</translation>
    </message>
</context>
</TS>
