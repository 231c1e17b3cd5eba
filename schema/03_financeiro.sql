-- Money tables, in their 1.0.0 shape. Money DECIMAL(18,2), rates DECIMAL(9,4).
-- id_modulo never carries a foreign key: it points at whichever document the module tag names.
-- Every reversal finds its rows by (modulo, id_modulo), hence the index on the pair.

CREATE TABLE caixa (
    id_caixa INTEGER NOT NULL,
    descricao VARCHAR(50),
    data DATE,
    valor DECIMAL(18,2),
    modulo VARCHAR(5),
    dc CHAR(1),
    id_cliente INTEGER,
    id_fornecedor INTEGER,
    documento VARCHAR(10),
    id_modulo INTEGER,
    CONSTRAINT PK_CAIXA PRIMARY KEY (id_caixa),
    CONSTRAINT FK_CAIXA_1 FOREIGN KEY (id_cliente) REFERENCES clientes (id_cliente),
    CONSTRAINT FK_CAIXA_2 FOREIGN KEY (id_fornecedor) REFERENCES fornecedores (id_fornecedor)
);

CREATE INDEX CAIXA_IDX1 ON caixa (data);
CREATE INDEX CAIXA_IDX2 ON caixa (modulo, id_modulo);

CREATE TABLE lancamentos_contas (
    id_lancamento_conta INTEGER NOT NULL,
    id_conta INTEGER,
    data DATE,
    dc CHAR(1),
    historico VARCHAR(80),
    valor DECIMAL(18,2),
    documento VARCHAR(10),
    modulo VARCHAR(5),
    id_modulo INTEGER,
    CONSTRAINT PK_LANCAMENTOS_CONTAS PRIMARY KEY (id_lancamento_conta),
    CONSTRAINT FK_LANCAMENTOS_CONTAS_1 FOREIGN KEY (id_conta) REFERENCES contas (id_conta)
);

CREATE INDEX LANCAMENTOS_CONTAS_IDX1 ON lancamentos_contas (data);
CREATE INDEX LANCAMENTOS_CONTAS_IDX2 ON lancamentos_contas (modulo, id_modulo);

CREATE TABLE grupos_contas_receber (
    id_grupo_contas_receber INTEGER NOT NULL,
    descricao VARCHAR(50),
    CONSTRAINT PK_GRUPOS_CONTAS_RECEBER PRIMARY KEY (id_grupo_contas_receber)
);

CREATE TABLE subgrupos_contas_receber (
    id_subgrupo_contas_receber INTEGER NOT NULL,
    id_grupo_contas_receber INTEGER,
    descricao VARCHAR(50),
    CONSTRAINT PK_SUBGRUPOS_CONTAS_RECEBER PRIMARY KEY (id_subgrupo_contas_receber),
    CONSTRAINT FK_SUBGRUPOS_CONTAS_RECEBER_1 FOREIGN KEY (id_grupo_contas_receber)
        REFERENCES grupos_contas_receber (id_grupo_contas_receber)
);

CREATE TABLE grupos_contas_pagar (
    id_grupo_contas_pagar INTEGER NOT NULL,
    descricao VARCHAR(50),
    CONSTRAINT PK_GRUPOS_CONTAS_PAGAR PRIMARY KEY (id_grupo_contas_pagar)
);

CREATE TABLE subgrupos_contas_pagar (
    id_subgrupo_contas_pagar INTEGER NOT NULL,
    id_grupo_contas_pagar INTEGER,
    descricao VARCHAR(50),
    CONSTRAINT PK_SUBGRUPOS_CONTAS_PAGAR PRIMARY KEY (id_subgrupo_contas_pagar),
    CONSTRAINT FK_SUBGRUPOS_CONTAS_PAGAR_1 FOREIGN KEY (id_grupo_contas_pagar)
        REFERENCES grupos_contas_pagar (id_grupo_contas_pagar)
);

CREATE TABLE contas_receber (
    id_conta_receber INTEGER NOT NULL,
    id_contas_receber INTEGER,
    lancamento INTEGER,
    data_emissao DATE,
    valor DECIMAL(18,2),
    data_vencimento DATE,
    id_tipo_documento INTEGER,
    data_ultimo_recebimento DATE,
    valor_recebido DECIMAL(18,2),
    id_cliente INTEGER,
    historico VARCHAR(80),
    documento VARCHAR(10),
    desconto DECIMAL(18,2),
    acrescimo DECIMAL(18,2),
    numero_parcelas INTEGER,
    numero_parcela INTEGER,
    situacao CHAR(1),
    modulo VARCHAR(5),
    id_modulo INTEGER,
    id_grupo_contas_receber INTEGER,
    id_subgrupo_contas_receber INTEGER,
    multa DECIMAL(9,4),
    juros DECIMAL(9,4),
    juros_recebido DECIMAL(18,2),
    multa_recebida DECIMAL(18,2),
    valor_a_receber_juros DECIMAL(18,2),
    valor_a_receber_multa DECIMAL(18,2),
    id_vendedor INTEGER,
    comissao DECIMAL(9,4),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    CONSTRAINT PK_CONTAS_RECEBER PRIMARY KEY (id_conta_receber),
    CONSTRAINT FK_CONTAS_RECEBER_1 FOREIGN KEY (id_cliente) REFERENCES clientes (id_cliente),
    CONSTRAINT FK_CONTAS_RECEBER_2 FOREIGN KEY (id_tipo_documento)
        REFERENCES tipos_documentos (id_tipo_documento),
    CONSTRAINT FK_CONTAS_RECEBER_3 FOREIGN KEY (id_grupo_contas_receber)
        REFERENCES grupos_contas_receber (id_grupo_contas_receber),
    CONSTRAINT FK_CONTAS_RECEBER_4 FOREIGN KEY (id_subgrupo_contas_receber)
        REFERENCES subgrupos_contas_receber (id_subgrupo_contas_receber),
    CONSTRAINT FK_CONTAS_RECEBER_5 FOREIGN KEY (id_vendedor) REFERENCES vendedores (id_vendedor)
);

CREATE INDEX CONTAS_RECEBER_IDX1 ON contas_receber (data_vencimento);
CREATE INDEX CONTAS_RECEBER_IDX2 ON contas_receber (data_emissao);
CREATE INDEX CONTAS_RECEBER_IDX3 ON contas_receber (modulo, id_modulo);
CREATE INDEX CONTAS_RECEBER_IDX4 ON contas_receber (lancamento);
CREATE INDEX CONTAS_RECEBER_IDX5 ON contas_receber (id_contas_receber);

CREATE TABLE recebimentos_contas_receber (
    id_recebimento_conta_receber INTEGER NOT NULL,
    id_conta_receber INTEGER,
    data DATE,
    valor DECIMAL(18,2),
    forma_pagamento CHAR(3),
    juros_recebido DECIMAL(18,2),
    multa_recebida DECIMAL(18,2),
    id_modulo INTEGER,
    CONSTRAINT PK_RECEBIMENTOS_CONTAS_RECEBER PRIMARY KEY (id_recebimento_conta_receber),
    CONSTRAINT FK_RECEBIMENTOS_CR_1 FOREIGN KEY (id_conta_receber)
        REFERENCES contas_receber (id_conta_receber)
);

CREATE INDEX RECEBIMENTOS_CR_IDX1 ON recebimentos_contas_receber (data);

CREATE TABLE comissoes (
    id_comissao INTEGER NOT NULL,
    id_vendedor INTEGER,
    data DATE,
    valor DECIMAL(18,2),
    modulo VARCHAR(5),
    id_modulo INTEGER,
    situacao CHAR(1),
    documento VARCHAR(10),
    valor_total DECIMAL(18,2),
    data_pagamento DATE,
    CONSTRAINT PK_COMISSOES PRIMARY KEY (id_comissao),
    CONSTRAINT FK_COMISSOES_1 FOREIGN KEY (id_vendedor) REFERENCES vendedores (id_vendedor)
);

CREATE INDEX COMISSOES_IDX1 ON comissoes (data);
CREATE INDEX COMISSOES_IDX2 ON comissoes (modulo, id_modulo);

CREATE TABLE pagamentos_vendedores (
    id_pagamento_vendedor INTEGER NOT NULL,
    data DATE,
    id_vendedor INTEGER,
    historico VARCHAR(80),
    valor DECIMAL(18,2),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    modulo VARCHAR(5),
    id_modulo INTEGER,
    CONSTRAINT PK_PAGAMENTOS_VENDEDORES PRIMARY KEY (id_pagamento_vendedor),
    CONSTRAINT FK_PAGAMENTOS_VENDEDORES_1 FOREIGN KEY (id_vendedor)
        REFERENCES vendedores (id_vendedor)
);

CREATE INDEX PAGAMENTOS_VENDEDORES_IDX1 ON pagamentos_vendedores (data);

CREATE TABLE cheques_recebidos (
    id_cheque_recebido INTEGER NOT NULL,
    codigo INTEGER,
    data DATE,
    bom_para DATE,
    id_cliente INTEGER,
    id_banco INTEGER,
    agencia VARCHAR(15),
    cc VARCHAR(15),
    valor DECIMAL(18,2),
    situacao CHAR(1),
    documento VARCHAR(10),
    numero VARCHAR(10),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    data_baixa DATE,
    titular VARCHAR(50),
    id_modulo INTEGER,
    modulo VARCHAR(5),
    id_vendedor INTEGER,
    comissao DECIMAL(9,4),
    CONSTRAINT PK_CHEQUES_RECEBIDOS PRIMARY KEY (id_cheque_recebido),
    CONSTRAINT FK_CHEQUES_RECEBIDOS_1 FOREIGN KEY (id_cliente) REFERENCES clientes (id_cliente),
    CONSTRAINT FK_CHEQUES_RECEBIDOS_2 FOREIGN KEY (id_banco) REFERENCES bancos (id_banco),
    CONSTRAINT FK_CHEQUES_RECEBIDOS_3 FOREIGN KEY (id_vendedor)
        REFERENCES vendedores (id_vendedor)
);

CREATE UNIQUE INDEX CHEQUES_RECEBIDOS_IDX1 ON cheques_recebidos (codigo);
CREATE INDEX CHEQUES_RECEBIDOS_IDX2 ON cheques_recebidos (bom_para);
CREATE INDEX CHEQUES_RECEBIDOS_IDX3 ON cheques_recebidos (modulo, id_modulo);

CREATE TABLE cheques_emitidos (
    id_cheque_emitido INTEGER NOT NULL,
    codigo INTEGER,
    data DATE,
    bom_para DATE,
    id_fornecedor INTEGER,
    id_conta INTEGER,
    valor DECIMAL(18,2),
    situacao CHAR(1),
    documento VARCHAR(10),
    numero VARCHAR(10),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    data_baixa DATE,
    id_modulo INTEGER,
    modulo VARCHAR(5),
    CONSTRAINT PK_CHEQUES_EMITIDOS PRIMARY KEY (id_cheque_emitido),
    CONSTRAINT FK_CHEQUES_EMITIDOS_1 FOREIGN KEY (id_fornecedor)
        REFERENCES fornecedores (id_fornecedor),
    CONSTRAINT FK_CHEQUES_EMITIDOS_2 FOREIGN KEY (id_conta) REFERENCES contas (id_conta)
);

CREATE UNIQUE INDEX CHEQUES_EMITIDOS_IDX1 ON cheques_emitidos (codigo);
CREATE INDEX CHEQUES_EMITIDOS_IDX2 ON cheques_emitidos (bom_para);
CREATE INDEX CHEQUES_EMITIDOS_IDX3 ON cheques_emitidos (modulo, id_modulo);

CREATE TABLE lancamentos_cartoes (
    id_lancamento_cartao INTEGER NOT NULL,
    id_modulo INTEGER,
    modulo VARCHAR(5),
    situacao CHAR(1),
    data DATE,
    data_pagamento DATE,
    documento VARCHAR(10),
    valor DECIMAL(18,2),
    tarifa_r DECIMAL(18,2),
    tarifa_p DECIMAL(9,4),
    parcela INTEGER,
    numero_parcelas INTEGER,
    id_cartao INTEGER,
    local_credito CHAR(3),
    CONSTRAINT PK_LANCAMENTOS_CARTOES PRIMARY KEY (id_lancamento_cartao),
    CONSTRAINT FK_LANCAMENTOS_CARTOES_1 FOREIGN KEY (id_cartao) REFERENCES cartoes (id_cartao)
);

CREATE INDEX LANCAMENTOS_CARTOES_IDX1 ON lancamentos_cartoes (data);
CREATE INDEX LANCAMENTOS_CARTOES_IDX2 ON lancamentos_cartoes (modulo, id_modulo);

CREATE TABLE contas_pagar (
    id_conta_pagar INTEGER NOT NULL,
    id_contas_pagar INTEGER,
    lancamento INTEGER,
    data_emissao DATE,
    valor DECIMAL(18,2),
    data_vencimento DATE,
    id_tipo_documento INTEGER,
    data_ultimo_pagamento DATE,
    valor_pago DECIMAL(18,2),
    id_fornecedor INTEGER,
    historico VARCHAR(80),
    documento VARCHAR(10),
    desconto DECIMAL(18,2),
    acrescimo DECIMAL(18,2),
    numero_parcelas INTEGER,
    numero_parcela INTEGER,
    situacao CHAR(1),
    modulo VARCHAR(5),
    id_modulo INTEGER,
    id_grupo_contas_pagar INTEGER,
    id_subgrupo_contas_pagar INTEGER,
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    CONSTRAINT PK_CONTAS_PAGAR PRIMARY KEY (id_conta_pagar),
    CONSTRAINT FK_CONTAS_PAGAR_1 FOREIGN KEY (id_fornecedor)
        REFERENCES fornecedores (id_fornecedor),
    CONSTRAINT FK_CONTAS_PAGAR_2 FOREIGN KEY (id_tipo_documento)
        REFERENCES tipos_documentos (id_tipo_documento),
    CONSTRAINT FK_CONTAS_PAGAR_3 FOREIGN KEY (id_grupo_contas_pagar)
        REFERENCES grupos_contas_pagar (id_grupo_contas_pagar),
    CONSTRAINT FK_CONTAS_PAGAR_4 FOREIGN KEY (id_subgrupo_contas_pagar)
        REFERENCES subgrupos_contas_pagar (id_subgrupo_contas_pagar)
);

CREATE INDEX CONTAS_PAGAR_IDX1 ON contas_pagar (data_vencimento);
CREATE INDEX CONTAS_PAGAR_IDX2 ON contas_pagar (data_emissao);
CREATE INDEX CONTAS_PAGAR_IDX3 ON contas_pagar (modulo, id_modulo);
CREATE INDEX CONTAS_PAGAR_IDX4 ON contas_pagar (lancamento);
CREATE INDEX CONTAS_PAGAR_IDX5 ON contas_pagar (id_contas_pagar);

-- id_modulo holds the bank account of a payment by transfer; no foreign key, as elsewhere.
CREATE TABLE pagamentos_contas_pagar (
    id_pagamento_conta_pagar INTEGER NOT NULL,
    id_conta_pagar INTEGER,
    data DATE,
    valor DECIMAL(18,2),
    forma_pagamento CHAR(3),
    id_modulo INTEGER,
    CONSTRAINT PK_PAGAMENTOS_CONTAS_PAGAR PRIMARY KEY (id_pagamento_conta_pagar),
    CONSTRAINT FK_PAGAMENTOS_CONTAS_PAGAR_1 FOREIGN KEY (id_conta_pagar)
        REFERENCES contas_pagar (id_conta_pagar)
);

CREATE INDEX PAGAMENTOS_CONTAS_PAGAR_IDX1 ON pagamentos_contas_pagar (data);
