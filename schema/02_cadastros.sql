-- Registers, in their 1.0.0 shape. Codes handed out as MAX+1 are unique so that two
-- workstations saving at once fail loudly instead of sharing a code.

CREATE TABLE grupos_clientes (
    id_grupo_clientes INTEGER NOT NULL,
    codigo INTEGER,
    descricao VARCHAR(50),
    CONSTRAINT PK_GRUPOS_CLIENTES PRIMARY KEY (id_grupo_clientes)
);

-- A plain index (not a constraint's), so that the upgrade can drop it.
CREATE INDEX GRUPOS_CLIENTES_IDX1 ON grupos_clientes (descricao);

CREATE TABLE clientes (
    id_cliente INTEGER NOT NULL,
    codigo INTEGER,
    nome VARCHAR(50),
    apelido VARCHAR(50),
    endereco VARCHAR(40),
    numero VARCHAR(10),
    bairro VARCHAR(30),
    cidade VARCHAR(30),
    estado VARCHAR(2),
    cep VARCHAR(10),
    cpf VARCHAR(18),
    rg VARCHAR(20),
    telefone1 VARCHAR(16),
    telefone2 VARCHAR(16),
    telefone3 VARCHAR(16),
    fax VARCHAR(16),
    contato VARCHAR(30),
    email VARCHAR(80),
    complemento VARCHAR(30),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    id_grupo_clientes INTEGER,
    CONSTRAINT PK_CLIENTES PRIMARY KEY (id_cliente),
    CONSTRAINT FK_CLIENTES_1 FOREIGN KEY (id_grupo_clientes)
        REFERENCES grupos_clientes (id_grupo_clientes)
);

CREATE UNIQUE INDEX CLIENTES_IDX1 ON clientes (codigo);
CREATE INDEX CLIENTES_IDX2 ON clientes (nome);
CREATE INDEX CLIENTES_IDX3 ON clientes (cpf);

CREATE TABLE grupos_produtos (
    id_grupo_produtos INTEGER NOT NULL,
    descricao VARCHAR(50),
    CONSTRAINT PK_GRUPOS_PRODUTOS PRIMARY KEY (id_grupo_produtos)
);

CREATE TABLE subgrupos_produtos (
    id_subgrupo_produtos INTEGER NOT NULL,
    id_grupo_produtos INTEGER,
    descricao VARCHAR(50),
    CONSTRAINT PK_SUBGRUPOS_PRODUTOS PRIMARY KEY (id_subgrupo_produtos),
    CONSTRAINT FK_SUBGRUPOS_PRODUTOS_1 FOREIGN KEY (id_grupo_produtos)
        REFERENCES grupos_produtos (id_grupo_produtos)
);

-- estoque_minimo is widened to DECIMAL(18,3) by the upgrade; the engine only lets a scale grow
-- when the integral digits do not shrink, hence 15 digits here.
CREATE TABLE produtos (
    id_produto INTEGER NOT NULL,
    codigo CHAR(15),
    descricao VARCHAR(50),
    unidade VARCHAR(3),
    pcusto DECIMAL(18,4),
    margem DECIMAL(18,2),
    pvenda DECIMAL(18,2),
    referencia VARCHAR(20),
    estoque_minimo DECIMAL(15,2),
    estoque_maximo DECIMAL(18,3),
    codigo_barras VARCHAR(14),
    ncm VARCHAR(8),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    id_grupo_produtos INTEGER,
    id_subgrupo_produtos INTEGER,
    comissao DECIMAL(9,4),
    quantidade DECIMAL(18,3),
    CONSTRAINT PK_PRODUTOS PRIMARY KEY (id_produto),
    CONSTRAINT FK_PRODUTOS_1 FOREIGN KEY (id_grupo_produtos)
        REFERENCES grupos_produtos (id_grupo_produtos),
    CONSTRAINT FK_PRODUTOS_2 FOREIGN KEY (id_subgrupo_produtos)
        REFERENCES subgrupos_produtos (id_subgrupo_produtos)
);

CREATE UNIQUE INDEX PRODUTOS_IDX1 ON produtos (codigo);
CREATE INDEX PRODUTOS_IDX2 ON produtos (descricao);
CREATE INDEX PRODUTOS_IDX3 ON produtos (codigo_barras);
CREATE INDEX PRODUTOS_IDX4 ON produtos (referencia);

CREATE TABLE fornecedores (
    id_fornecedor INTEGER NOT NULL,
    codigo INTEGER,
    razao VARCHAR(50),
    fanta VARCHAR(50),
    endereco VARCHAR(40),
    numero VARCHAR(10),
    bairro VARCHAR(30),
    cidade VARCHAR(30),
    estado VARCHAR(2),
    cep VARCHAR(10),
    cnpj VARCHAR(18),
    inscricao VARCHAR(20),
    telefone1 VARCHAR(16),
    telefone2 VARCHAR(16),
    telefone3 VARCHAR(16),
    fax VARCHAR(16),
    contato VARCHAR(30),
    email VARCHAR(80),
    homepage VARCHAR(80),
    complemento VARCHAR(30),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    CONSTRAINT PK_FORNECEDORES PRIMARY KEY (id_fornecedor)
);

CREATE UNIQUE INDEX FORNECEDORES_IDX1 ON fornecedores (codigo);
CREATE INDEX FORNECEDORES_IDX2 ON fornecedores (razao);

CREATE TABLE servicos (
    id_servico INTEGER NOT NULL,
    codigo INTEGER,
    descricao VARCHAR(50),
    unidade VARCHAR(3),
    valor DECIMAL(18,2),
    comissao DECIMAL(9,4),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    CONSTRAINT PK_SERVICOS PRIMARY KEY (id_servico)
);

CREATE UNIQUE INDEX SERVICOS_IDX1 ON servicos (codigo);
CREATE INDEX SERVICOS_IDX2 ON servicos (descricao);

CREATE TABLE bancos (
    id_banco INTEGER NOT NULL,
    codigo INTEGER,
    nome VARCHAR(50),
    CONSTRAINT PK_BANCOS PRIMARY KEY (id_banco)
);

CREATE UNIQUE INDEX BANCOS_IDX1 ON bancos (codigo);

-- id_banco is counted by the bank register's delete check; no foreign key.
CREATE TABLE contas (
    id_conta INTEGER NOT NULL,
    codigo INTEGER,
    apelido VARCHAR(20),
    id_banco INTEGER,
    agencia VARCHAR(15),
    conta VARCHAR(15),
    saldo DECIMAL(18,2),
    contato1 VARCHAR(50),
    contato2 VARCHAR(50),
    contato3 VARCHAR(50),
    telefone1 VARCHAR(16),
    telefone2 VARCHAR(16),
    telefone3 VARCHAR(16),
    email VARCHAR(80),
    fax VARCHAR(16),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    CONSTRAINT PK_CONTAS PRIMARY KEY (id_conta)
);

CREATE UNIQUE INDEX CONTAS_IDX1 ON contas (codigo);

CREATE TABLE vendedores (
    id_vendedor INTEGER NOT NULL,
    codigo INTEGER,
    nome VARCHAR(50),
    endereco VARCHAR(40),
    numero VARCHAR(10),
    complemento VARCHAR(30),
    bairro VARCHAR(30),
    cidade VARCHAR(30),
    estado VARCHAR(2),
    cep VARCHAR(10),
    telefone VARCHAR(16),
    celular VARCHAR(16),
    cpf VARCHAR(18),
    rg VARCHAR(20),
    email VARCHAR(80),
    data_admissao DATE,
    salario NUMERIC(18,2),
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    CONSTRAINT PK_VENDEDORES PRIMARY KEY (id_vendedor)
);

CREATE UNIQUE INDEX VENDEDORES_IDX1 ON vendedores (codigo);
CREATE INDEX VENDEDORES_IDX2 ON vendedores (nome);

CREATE TABLE cartoes (
    id_cartao INTEGER NOT NULL,
    nome VARCHAR(50),
    tarifa_r NUMERIC(18,2),
    tarifa_p NUMERIC(9,4),
    nro_max_parcelas INTEGER,
    dividir_tarifa CHAR(1),
    quitar CHAR(1),
    ai CHAR(1),
    local_credito CHAR(3),
    id_conta_credito INTEGER,
    observacoes BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    CONSTRAINT PK_CARTOES PRIMARY KEY (id_cartao),
    CONSTRAINT FK_CARTOES_1 FOREIGN KEY (id_conta_credito) REFERENCES contas (id_conta)
);

CREATE TABLE tipos_documentos (
    id_tipo_documento INTEGER NOT NULL,
    descricao VARCHAR(30),
    CONSTRAINT PK_TIPOS_DOCUMENTOS PRIMARY KEY (id_tipo_documento)
);

CREATE TABLE feriados (
    id_feriado INTEGER NOT NULL,
    nome VARCHAR(50),
    data DATE,
    CONSTRAINT PK_FERIADOS PRIMARY KEY (id_feriado)
);

CREATE INDEX FERIADOS_IDX1 ON feriados (data);
