// The supplier's quotation page. Everything shown is put in with textContent (never as
// HTML); amounts travel as decimal text and are computed by the server only.
(function () {
  'use strict';
  var T = JSON.parse(document.getElementById('textos').textContent);
  var token = decodeURIComponent(location.pathname.split('/').pop());
  var api = '../api/cotacao/' + encodeURIComponent(token);
  var lang = document.documentElement.lang || 'pt';
  var comma = lang !== 'en';
  var csrf = '';
  var data = null;
  var timer = null;
  var lido = null; // the conditions as last shown (read or stored)
  var itensLidos = {}; // each material's fields as last read or saved, by id
  var aviso = document.getElementById('aviso');
  var conteudo = document.getElementById('conteudo');

  function t(key) { return Object.prototype.hasOwnProperty.call(T, key) ? T[key] : key; }
  function show(n) { return comma ? String(n).replace('.', ',') : String(n); }
  function el(tag, attrs, text) {
    var e = document.createElement(tag);
    if (attrs) Object.keys(attrs).forEach(function (k) {
      if (k === 'class') e.className = attrs[k]; else e.setAttribute(k, attrs[k]);
    });
    if (text !== undefined && text !== null) e.textContent = text;
    return e;
  }
  function notice(text, kind) { aviso.textContent = text || ''; aviso.className = 'aviso ' + (kind || ''); }

  function request(method, url, body) {
    var headers = { 'Accept': 'application/json' };
    if (body !== undefined) { headers['Content-Type'] = 'application/json'; headers['X-Korva-CSRF'] = csrf; }
    return fetch(url, { method: method, headers: headers, credentials: 'omit', cache: 'no-store',
                        body: body === undefined ? undefined : JSON.stringify(body) })
      .then(function (r) {
        return r.json().catch(function () { return {}; }).then(function (j) { return { status: r.status, body: j }; });
      });
  }

  function field(parent, labelKey, input, wide) {
    var l = el('label', wide ? { 'class': 'largo' } : null, t(labelKey));
    l.appendChild(input);
    parent.appendChild(l);
    return input;
  }
  function textInput(id, value, mode, max) {
    var i = el('input', { id: id, type: 'text', autocomplete: 'off' });
    if (mode) i.setAttribute('inputmode', mode);
    if (max) i.setAttribute('maxlength', String(max));
    i.value = value || '';
    return i;
  }
  function amount(id, value) { return textInput(id, show(value || ''), 'decimal', 20); }
  function select(id, options, value) {
    var s = el('select', { id: id });
    options.forEach(function (o) { var op = el('option', { value: o[0] }, o[1]); s.appendChild(op); });
    s.value = value;
    return s;
  }

  function build() {
    conteudo.textContent = '';
    var head = el('section', { 'class': 'bloco' });
    var dl = el('dl', { 'class': 'dados' });
    [['processo', data.processo + (data.descricao ? ' - ' + data.descricao : '')], ['empresa', data.empresa],
     ['comprador', data.comprador + (data.email_comprador ? ' <' + data.email_comprador + '>' : '')],
     ['local_entrega', data.local_entrega + (data.endereco_entrega ? ' - ' + data.endereco_entrega : '')],
     ['data_entrega', data.data_entrega], ['fornecedor', data.fornecedor]].forEach(function (p) {
      dl.appendChild(el('dt', null, t(p[0])));
      dl.appendChild(el('dd', { id: 'dado-' + p[0] }, p[1] || ''));
    });
    head.appendChild(dl);
    conteudo.appendChild(head);

    conteudo.appendChild(el('h2', null, t('materiais')));
    var list = el('section', { 'class': 'bloco', id: 'itens' });
    data.itens.forEach(function (it) {
      var box = el('div', { 'class': 'item', id: 'item-' + it.id });
      box.appendChild(el('div', { 'class': 'nome' }, it.codigo_material + ' - ' + it.nome));
      box.appendChild(el('div', { 'class': 'pedido' },
        t('quantidade') + ': ' + show(it.quantidade) + ' ' + (it.unidade || '')));
      if (it.observacao_solicitacao)
        box.appendChild(el('div', { 'class': 'pedido' }, t('obs_solicitacao') + ': ' + it.observacao_solicitacao));
      var g = el('div', { 'class': 'campos' });
      field(g, 'valor_unitario', amount('u-' + it.id, it.valor_unitario));
      field(g, 'tipo_imposto', select('ti-' + it.id, [['%', t('tipo_percentual')], ['$', t('tipo_valor')]], it.tipo_imposto));
      field(g, 'ipi', amount('ipi-' + it.id, it.valor_imposto));
      field(g, 'icms', amount('icms-' + it.id, it.percentual_icms));
      field(g, 'icms_st', amount('st-' + it.id, it.valor_icms_st));
      field(g, 'desconto', amount('d-' + it.id, it.valor_desconto));
      field(g, 'marca', textInput('m-' + it.id, it.marca, null, 100));
      field(g, 'prazo_entrega', textInput('p-' + it.id, it.prazo_entrega, 'numeric', 4));
      field(g, 'observacao', textInput('o-' + it.id, it.observacao, null, 500), true);
      var tot = el('div', { 'class': 'total-item' });
      tot.appendChild(document.createTextNode(t('total_item') + ': ' + (data.moeda || '') + ' '));
      tot.appendChild(el('span', { id: 'total-' + it.id }, show(it.valor_total)));
      g.appendChild(tot);
      box.appendChild(g);
      list.appendChild(box);
    });
    conteudo.appendChild(list);

    conteudo.appendChild(el('h2', null, t('condicoes')));
    var cond = el('section', { 'class': 'bloco' });
    var g = el('div', { 'class': 'campos' });
    var c = data.cabecalho;
    var opts = [['', t('selecione')]].concat(data.condicoes_pagamento.map(function (p) { return [p.id, p.descricao]; }));
    field(g, 'condicao_pagamento', select('condicao', opts, c.id_condicao_pagamento_compra || ''));
    field(g, 'frete', select('frete', [['C', t('frete_emitente')], ['F', t('frete_destinatario')],
                                       ['R', t('frete_retirar')]], c.tipo_frete || 'C'));
    field(g, 'valor_frete', amount('valor-frete', c.valor_frete));
    var v = el('input', { id: 'validade', type: 'date' });
    v.value = c.data_validade || '';
    field(g, 'validade', v);
    field(g, 'prazo_entrega', textInput('prazo', c.prazo_entrega, 'numeric', 4));
    var obs = el('textarea', { id: 'observacao', maxlength: '4000', rows: '3' });
    obs.value = c.observacao || '';
    field(g, 'observacao_fornecedor', obs, true);
    cond.appendChild(g);
    var tt = el('div', { 'class': 'totais', id: 'totais' });
    [['total_itens', 'soma_itens'], ['desconto_geral', 'desconto'], ['acrescimo_geral', 'acrescimo'],
     ['valor_frete', 'frete'], ['total_geral', 'total']].forEach(function (p) {
      var geral = p[1] === 'total' ? ' geral' : '';
      tt.appendChild(el('span', { 'class': geral }, t(p[0])));
      tt.appendChild(el('span', { 'class': geral, id: 'tot-' + p[1] }, ''));
    });
    cond.appendChild(tt);
    conteudo.appendChild(cond);

    var acoes = el('div', { 'class': 'acoes' });
    var gravar = el('button', { id: 'gravar', type: 'button' }, t('gravar'));
    var enviar = el('button', { id: 'enviar', type: 'button', 'class': 'principal' }, t('enviar'));
    acoes.appendChild(gravar);
    acoes.appendChild(enviar);
    conteudo.appendChild(acoes);
    var conf = el('div', { id: 'confirmacao', 'class': 'bloco confirmacao', hidden: '' });
    conf.appendChild(el('p', null, t('confirmar_envio')));
    var sim = el('button', { id: 'confirmar-envio', type: 'button', 'class': 'principal' }, t('enviar'));
    var nao = el('button', { id: 'cancelar-envio', type: 'button' }, '\u2715');
    var ca = el('div', { 'class': 'acoes' });
    ca.appendChild(nao);
    ca.appendChild(sim);
    conf.appendChild(ca);
    conteudo.appendChild(conf);

    gravar.addEventListener('click', function () { change('', false); });
    enviar.addEventListener('click', function () { conf.hidden = false; sim.focus(); });
    nao.addEventListener('click', function () { conf.hidden = true; });
    sim.addEventListener('click', function () { conf.hidden = true; change('/enviar', true); });
    conteudo.addEventListener('input', function () { clearTimeout(timer); timer = setTimeout(recompute, 400); });
    conteudo.addEventListener('change', function () { clearTimeout(timer); timer = setTimeout(recompute, 150); });
    document.getElementById('frete').addEventListener('change', freightRule);
    freightRule();
    showTotals(data.totais);
    lido = collect().cabecalho;
    itensLidos = {};
    collect().itens.forEach(function (i) { itensLidos[i.id] = JSON.stringify(i); });
    conteudo.hidden = false;
    applyState();
  }

  // The materials the server stored after a save of `sent` (both in the page's order of
  // fields): what the next save says it read, and shown in each field the supplier has not
  // typed into since it was sent.
  function showItems(stored, sent) {
    (stored || []).forEach(function (it) {
      var before = null;
      sent.forEach(function (x) { if (x.id === it.id) before = x; });
      if (!before) return;
      var shown = { id: it.id, valor_unitario: show(it.valor_unitario || ''), tipo_imposto: it.tipo_imposto,
                    valor_imposto: show(it.valor_imposto || ''), percentual_icms: show(it.percentual_icms || ''),
                    valor_icms_st: show(it.valor_icms_st || ''), valor_desconto: show(it.valor_desconto || ''),
                    marca: it.marca || '', prazo_entrega: it.prazo_entrega || '', observacao: it.observacao || '' };
      Object.keys(fieldIds).forEach(function (k) {
        var e = document.getElementById(fieldIds[k] + it.id);
        if (e && e.value === before[k]) e.value = shown[k];
      });
      itensLidos[it.id] = JSON.stringify(shown);
    });
  }

  // The conditions the server stored (c) after a save of `sent`: what the next save says
  // it read, and shown in each field the supplier has not typed into since it was sent.
  function showHeader(c, sent) {
    if (!c) return;
    var shown = { id_condicao_pagamento_compra: c.id_condicao_pagamento_compra || '',
                  tipo_frete: c.tipo_frete || 'C', valor_frete: show(c.valor_frete || ''),
                  data_validade: c.data_validade || '', prazo_entrega: c.prazo_entrega || '',
                  observacao: c.observacao || '' };
    Object.keys(headIds).forEach(function (k) {
      var e = document.getElementById(headIds[k]);
      if (e.value === sent[k]) e.value = shown[k];
    });
    freightRule();
    lido = shown;
  }

  function freightRule() {
    var f = document.getElementById('frete');
    var v = document.getElementById('valor-frete');
    v.disabled = f.disabled || f.value !== 'F';
  }

  function applyState() {
    var open = data.estado === 'aberta';
    conteudo.querySelectorAll('input, select, textarea, #gravar, #enviar').forEach(function (e) { e.disabled = !open; });
    if (open) freightRule();
    if (data.estado === 'encerrada') notice(t('cotacao_encerrada'), 'info');
    if (data.estado === 'vencedores') notice(t('vencedores_apurados'), 'info');
  }

  function showTotals(tot) {
    if (!tot) return;
    ['soma_itens', 'desconto', 'acrescimo', 'frete', 'total'].forEach(function (k) {
      document.getElementById('tot-' + k).textContent = (data.moeda || '') + ' ' + show(tot[k]);
    });
    Object.keys(tot.itens || {}).forEach(function (id) {
      var e = document.getElementById('total-' + id);
      if (e) e.textContent = show(tot.itens[id]);
    });
  }

  function value(id) { return document.getElementById(id).value; }
  function collect() {
    return {
      cabecalho: {
        id_condicao_pagamento_compra: value('condicao'), tipo_frete: value('frete'),
        valor_frete: value('valor-frete'), data_validade: value('validade'), prazo_entrega: value('prazo'),
        observacao: value('observacao')
      },
      itens: data.itens.map(function (it) {
        var id = it.id;
        return { id: id, valor_unitario: value('u-' + id), tipo_imposto: value('ti-' + id),
                 valor_imposto: value('ipi-' + id), percentual_icms: value('icms-' + id),
                 valor_icms_st: value('st-' + id), valor_desconto: value('d-' + id), marca: value('m-' + id),
                 prazo_entrega: value('p-' + id), observacao: value('o-' + id) };
      })
    };
  }

  var fieldIds = { valor_unitario: 'u-', tipo_imposto: 'ti-', valor_imposto: 'ipi-', percentual_icms: 'icms-',
                   valor_icms_st: 'st-', valor_desconto: 'd-', marca: 'm-', prazo_entrega: 'p-', observacao: 'o-' };
  var headIds = { id_condicao_pagamento_compra: 'condicao', tipo_frete: 'frete', valor_frete: 'valor-frete',
                  data_validade: 'validade', prazo_entrega: 'prazo', observacao: 'observacao' };
  function clearMarks() {
    conteudo.querySelectorAll('.invalido').forEach(function (e) { e.classList.remove('invalido'); e.removeAttribute('title'); });
    conteudo.querySelectorAll('.msg-campo').forEach(function (e) { e.remove(); });
  }
  function mark(list) {
    (list || []).forEach(function (f) {
      var id = f.item ? (fieldIds[f.campo] || 'u-') + f.item : headIds[f.campo];
      var e = id && document.getElementById(id);
      if (!e) return;
      e.classList.add('invalido');
      e.setAttribute('title', f.mensagem);
      e.parentNode.appendChild(el('span', { 'class': 'msg-campo' }, f.mensagem));
    });
  }

  function recompute() {
    if (!data || data.estado !== 'aberta') return;
    request('POST', api + '/calcular', collect()).then(function (r) {
      clearMarks();
      if (r.status === 200) showTotals(r.body.totais);
      else if (r.body && r.body.campos) mark(r.body.campos);
    }).catch(function () {});
  }

  function change(suffix, sending) {
    clearTimeout(timer);
    var buttons = [document.getElementById('gravar'), document.getElementById('enviar')];
    buttons.forEach(function (b) { b.disabled = true; });
    var body = collect();
    // what the page showed: a condition the supplier did not change keeps what the buyer
    // may have stored meanwhile, and so does a material the supplier did not touch (only
    // the materials changed since the page read or saved them are sent)
    body.cabecalho_lido = lido;
    body.itens = body.itens.filter(function (i) { return JSON.stringify(i) !== itensLidos[i.id]; });
    // and, of each material sent, what the page showed: a field the supplier did not change
    // keeps what the buyer may have stored meanwhile
    body.itens_lidos = body.itens.map(function (i) { return JSON.parse(itensLidos[i.id]); });
    request('POST', api + suffix, body).then(function (r) {
      clearMarks();
      if (r.status === 200) {
        showItems(r.body.itens, body.itens);
        showHeader(r.body.cabecalho, body.cabecalho);
        showTotals(r.body.totais);
        notice(r.body.mensagem, 'ok');
        if (sending) { data.estado = 'encerrada'; applyState(); notice(r.body.mensagem, 'ok'); return; }
      } else {
        notice((r.body && r.body.mensagem) || t('erro_interno'), 'erro');
        mark(r.body && r.body.campos);
        if (r.body && (r.body.erro === 'cotacao_encerrada' || r.body.erro === 'vencedores_apurados')) {
          data.estado = r.body.erro === 'cotacao_encerrada' ? 'encerrada' : 'vencedores';
          applyState();
          notice(r.body.mensagem, 'erro');
          return;
        }
      }
      buttons.forEach(function (b) { b.disabled = data.estado !== 'aberta'; });
    }).catch(function () {
      notice(t('falha_rede'), 'erro');
      buttons.forEach(function (b) { b.disabled = false; });
    });
  }

  if (aviso.textContent.trim() !== '') { aviso.className = 'aviso erro'; return; }
  notice(t('carregando'));
  request('GET', api).then(function (r) {
    if (r.status !== 200) { notice((r.body && r.body.mensagem) || t('erro_interno'), 'erro'); return; }
    data = r.body;
    csrf = data.csrf;
    notice('');
    build();
  }).catch(function () { notice(t('falha_rede'), 'erro'); });
})();
