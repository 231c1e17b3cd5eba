-- Service orders and their quotes, in their 1.0.0 shape. The codes of both get their unique
-- indexes from the upgrade, and only where the data already allows it.

CREATE TABLE ordens_servicos (
    id_ordem_servicos INTEGER NOT NULL,
    codigo INTEGER,
    data DATE,
    prazo DATE,
    campo1 VARCHAR(50),
    campo2 VARCHAR(50),
    campo3 VARCHAR(50),
    campo4 VARCHAR(50),
    campo5 VARCHAR(50),
    id_cliente INTEGER,
    id_vendedor INTEGER,
    situacao CHAR(1),
    valor_total DECIMAL(18,2),
    descrpp CHAR(1),
    descrps CHAR(1),
    descontop DECIMAL(18,2),
    descontos DECIMAL(18,2),
    forma_pagamento CHAR(1),
    data_finalizacao DATE,
    entrada DECIMAL(18,2),
    juros DECIMAL(9,4),
    nro_todo_dia CHAR(1),
    dias INTEGER,
    carencia INTEGER,
    numero_parcelas INTEGER,
    id_cartao INTEGER,
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    CONSTRAINT PK_ORDENS_SERVICOS PRIMARY KEY (id_ordem_servicos),
    CONSTRAINT FK_ORDENS_SERVICOS_1 FOREIGN KEY (id_cliente) REFERENCES clientes (id_cliente),
    CONSTRAINT FK_ORDENS_SERVICOS_2 FOREIGN KEY (id_vendedor)
        REFERENCES vendedores (id_vendedor),
    CONSTRAINT FK_ORDENS_SERVICOS_3 FOREIGN KEY (id_cartao) REFERENCES cartoes (id_cartao)
);

CREATE INDEX ORDENS_SERVICOS_IDX1 ON ordens_servicos (codigo);
CREATE INDEX ORDENS_SERVICOS_IDX2 ON ordens_servicos (data);
CREATE INDEX ORDENS_SERVICOS_IDX3 ON ordens_servicos (prazo);
CREATE INDEX ORDENS_SERVICOS_IDX4 ON ordens_servicos (data_finalizacao);

CREATE TABLE produtos_ordens_servicos (
    id_produto_ordem_servicos INTEGER NOT NULL,
    id_ordem_servicos INTEGER,
    id_produto INTEGER,
    quantidade DECIMAL(18,3),
    valor_unitario DECIMAL(18,2),
    pcusto DECIMAL(18,2),
    comissao DECIMAL(9,4),
    CONSTRAINT PK_PRODUTOS_ORDENS_SERVICOS PRIMARY KEY (id_produto_ordem_servicos),
    CONSTRAINT FK_PRODUTOS_ORDENS_SERVICOS_1 FOREIGN KEY (id_ordem_servicos)
        REFERENCES ordens_servicos (id_ordem_servicos),
    CONSTRAINT FK_PRODUTOS_ORDENS_SERVICOS_2 FOREIGN KEY (id_produto)
        REFERENCES produtos (id_produto)
);

CREATE TABLE servicos_ordens_servicos (
    id_servico_ordem_servicos INTEGER NOT NULL,
    id_ordem_servicos INTEGER,
    id_servico INTEGER,
    quantidade DECIMAL(18,3),
    valor_unitario DECIMAL(18,2),
    comissao DECIMAL(9,4),
    CONSTRAINT PK_SERVICOS_ORDENS_SERVICOS PRIMARY KEY (id_servico_ordem_servicos),
    CONSTRAINT FK_SERVICOS_ORDENS_SERVICOS_1 FOREIGN KEY (id_ordem_servicos)
        REFERENCES ordens_servicos (id_ordem_servicos),
    CONSTRAINT FK_SERVICOS_ORDENS_SERVICOS_2 FOREIGN KEY (id_servico)
        REFERENCES servicos (id_servico)
);

-- id_ordem_servicos becomes -1 once the resulting order is deleted: no foreign key.
CREATE TABLE orcamentos_ordens_servicos (
    id_orcamento_ordem_servicos INTEGER NOT NULL,
    codigo INTEGER,
    data DATE,
    prazo INTEGER,
    validade DATE,
    total DECIMAL(18,2),
    campo1 VARCHAR(50),
    campo2 VARCHAR(50),
    campo3 VARCHAR(50),
    campo4 VARCHAR(50),
    campo5 VARCHAR(50),
    id_cliente INTEGER,
    id_vendedor INTEGER,
    situacao CHAR(1),
    id_ordem_servicos INTEGER,
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    CONSTRAINT PK_ORCAMENTOS_ORDENS_SERVICOS PRIMARY KEY (id_orcamento_ordem_servicos),
    CONSTRAINT FK_ORCAMENTOS_ORDENS_SERVICOS_1 FOREIGN KEY (id_cliente)
        REFERENCES clientes (id_cliente),
    CONSTRAINT FK_ORCAMENTOS_ORDENS_SERVICOS_2 FOREIGN KEY (id_vendedor)
        REFERENCES vendedores (id_vendedor)
);

-- Plain on purpose: the upgrade drops it and recreates it as unique.
CREATE INDEX ORCAMENTOS_ORDENS_SERVICOS_IDX1 ON orcamentos_ordens_servicos (codigo);
CREATE INDEX ORCAMENTOS_ORDENS_SERVICOS_IDX2 ON orcamentos_ordens_servicos (data);
CREATE INDEX ORCAMENTOS_ORDENS_SERVICOS_IDX3 ON orcamentos_ordens_servicos (validade);

CREATE TABLE produtos_orcamentos_os (
    id_produto_orcamento_os INTEGER NOT NULL,
    id_orcamento_ordem_servicos INTEGER,
    id_produto INTEGER,
    quantidade DECIMAL(18,3),
    valor_unitario DECIMAL(18,2),
    CONSTRAINT PK_PRODUTOS_ORCAMENTOS_OS PRIMARY KEY (id_produto_orcamento_os),
    CONSTRAINT FK_PRODUTOS_ORCAMENTOS_OS_1 FOREIGN KEY (id_orcamento_ordem_servicos)
        REFERENCES orcamentos_ordens_servicos (id_orcamento_ordem_servicos),
    CONSTRAINT FK_PRODUTOS_ORCAMENTOS_OS_2 FOREIGN KEY (id_produto)
        REFERENCES produtos (id_produto)
);

CREATE TABLE servicos_orcamentos_os (
    id_servico_orcamento_os INTEGER NOT NULL,
    id_orcamento_ordem_servicos INTEGER,
    id_servico INTEGER,
    quantidade DECIMAL(18,3),
    valor_unitario DECIMAL(18,2),
    CONSTRAINT PK_SERVICOS_ORCAMENTOS_OS PRIMARY KEY (id_servico_orcamento_os),
    CONSTRAINT FK_SERVICOS_ORCAMENTOS_OS_1 FOREIGN KEY (id_orcamento_ordem_servicos)
        REFERENCES orcamentos_ordens_servicos (id_orcamento_ordem_servicos),
    CONSTRAINT FK_SERVICOS_ORCAMENTOS_OS_2 FOREIGN KEY (id_servico)
        REFERENCES servicos (id_servico)
);
