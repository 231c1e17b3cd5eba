-- Stock movements and purchase orders, in their 1.0.0 shape.

-- id_fornecedor carries no foreign key: the supplier register's delete check does not count
-- stock rows, and a key here would turn that delete into a database error.
CREATE TABLE mov_estoque (
    id_mov_estoque INTEGER NOT NULL,
    id_produto INTEGER,
    documento VARCHAR(10),
    oper VARCHAR(2),
    quantidade DECIMAL(18,3),
    data DATE,
    id_fornecedor INTEGER,
    valor DECIMAL(18,2),
    modulo VARCHAR(5),
    id_modulo INTEGER,
    CONSTRAINT PK_MOV_ESTOQUE PRIMARY KEY (id_mov_estoque),
    CONSTRAINT FK_MOV_ESTOQUE_1 FOREIGN KEY (id_produto) REFERENCES produtos (id_produto)
);

CREATE INDEX MOV_ESTOQUE_IDX1 ON mov_estoque (data);
CREATE INDEX MOV_ESTOQUE_IDX2 ON mov_estoque (modulo, id_modulo);

CREATE TABLE pedidos_compras (
    id_pedido_compra INTEGER NOT NULL,
    codigo INTEGER,
    data DATE,
    id_fornecedor INTEGER,
    prazo_entrega DATE,
    situacao CHAR(1),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    forma_pagamento CHAR(1),
    numero_parcelas INTEGER,
    valor_total DECIMAL(18,2),
    desc_rp CHAR(1),
    acre_rp CHAR(1),
    desconto DECIMAL(18,2),
    acrescimo DECIMAL(18,2),
    data_entrega DATE,
    nd CHAR(1),
    nro_nd INTEGER,
    carencia INTEGER,
    entrada DECIMAL(18,2),
    data_faturamento DATE,
    documento VARCHAR(10),
    CONSTRAINT PK_PEDIDOS_COMPRAS PRIMARY KEY (id_pedido_compra),
    CONSTRAINT FK_PEDIDOS_COMPRAS_1 FOREIGN KEY (id_fornecedor)
        REFERENCES fornecedores (id_fornecedor)
);

CREATE UNIQUE INDEX PEDIDOS_COMPRAS_IDX1 ON pedidos_compras (codigo);
CREATE INDEX PEDIDOS_COMPRAS_IDX2 ON pedidos_compras (data);

CREATE TABLE itens_pedidos_compras (
    id_item_pedido_compra INTEGER NOT NULL,
    id_pedido_compra INTEGER,
    id_produto INTEGER,
    quantidade DECIMAL(18,3),
    valor_unitario DECIMAL(18,4),
    CONSTRAINT PK_ITENS_PEDIDOS_COMPRAS PRIMARY KEY (id_item_pedido_compra),
    CONSTRAINT FK_ITENS_PEDIDOS_COMPRAS_1 FOREIGN KEY (id_pedido_compra)
        REFERENCES pedidos_compras (id_pedido_compra),
    CONSTRAINT FK_ITENS_PEDIDOS_COMPRAS_2 FOREIGN KEY (id_produto)
        REFERENCES produtos (id_produto)
);
