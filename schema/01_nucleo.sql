-- Base tables of the application core, in their 1.0.0 shape.
-- Statements end with ";" at the end of a line; lines starting with "--" are comments.

CREATE TABLE versao (
    versao VARCHAR(20)
);

CREATE TABLE configuracoes (
    login CHAR(1),
    mostrarnovasversoes CHAR(1)
);

-- One row per counter: a duplicate name would hand out the same value twice.
CREATE TABLE controle (
    campo VARCHAR(31) NOT NULL,
    valor INTEGER,
    CONSTRAINT PK_CONTROLE PRIMARY KEY (campo)
);

CREATE TABLE perfis (
    id_perfil INTEGER NOT NULL,
    descricao VARCHAR(50),
    CONSTRAINT PK_PERFIS PRIMARY KEY (id_perfil)
);

-- No unique key on (id_perfil, codigo_modulo): two steps insert "05.20" for every profile.
CREATE TABLE permissoes_perfis (
    id_permissao_perfil INTEGER NOT NULL,
    id_perfil INTEGER,
    codigo_modulo VARCHAR(20),
    modulo VARCHAR(100),
    permissao CHAR(32),
    CONSTRAINT PK_PERMISSOES_PERFIS PRIMARY KEY (id_permissao_perfil),
    CONSTRAINT FK_PERMISSOES_PERFIS_1 FOREIGN KEY (id_perfil) REFERENCES perfis (id_perfil)
);

CREATE INDEX PERMISSOES_PERFIS_IDX1 ON permissoes_perfis (id_perfil, codigo_modulo);

CREATE TABLE usuarios (
    id_usuario INTEGER NOT NULL,
    nome VARCHAR(50),
    login VARCHAR(20),
    senha CHAR(32),
    id_perfil INTEGER,
    ativo CHAR(1),
    CONSTRAINT PK_USUARIOS PRIMARY KEY (id_usuario),
    CONSTRAINT FK_USUARIOS_1 FOREIGN KEY (id_perfil) REFERENCES perfis (id_perfil)
);

CREATE UNIQUE INDEX USUARIOS_IDX1 ON usuarios (login);

-- The log outlives the users it names, so id_usuario carries no foreign key.
CREATE TABLE log_usuarios (
    id_log BIGINT NOT NULL,
    id_usuario INTEGER NOT NULL,
    descricao VARCHAR(200),
    data DATE,
    hora TIME,
    CONSTRAINT PK_LOG_USUARIOS PRIMARY KEY (id_log)
);

CREATE INDEX LOG_USUARIOS_IDX1 ON log_usuarios (data);

CREATE TABLE dados_empresa (
    nome VARCHAR(100),
    cidade VARCHAR(50)
);

CREATE TABLE cabecalho_relatorios (
    textoimagem CHAR(1),
    imagem BLOB SUB_TYPE 0 SEGMENT SIZE 1024,
    texto1 VARCHAR(80),
    texto2 VARCHAR(80),
    texto3 VARCHAR(80),
    texto4 VARCHAR(80),
    texto5 VARCHAR(80),
    largurai DECIMAL(9,1),
    alturai DECIMAL(9,1)
);

CREATE TABLE configuracoes_ordens_servicos (
    labelcampo1 VARCHAR(15),
    labelcampo2 VARCHAR(15),
    labelcampo3 VARCHAR(15),
    labelcampo4 VARCHAR(15),
    labelcampo5 VARCHAR(15),
    imprimir_observacao_fixa CHAR(1),
    observacao_fixa BLOB SUB_TYPE 1 SEGMENT SIZE 1024,
    tamanho_impressao_os CHAR(2)
);

CREATE TABLE configuracoes_contas_receber (
    multa DECIMAL(9,4),
    juros_diario DECIMAL(9,4),
    carencia_dias_juros INTEGER
);

CREATE TABLE configuracoes_busca_produtos (
    mostrar_pcusto CHAR(1),
    mostrar_margem CHAR(1),
    mostrar_quantidade CHAR(1),
    padrao_filtrar_por VARCHAR(20)
);

CREATE TABLE configuracoes_casas_decimais (
    produto_preco_custo INTEGER,
    produto_quantidade INTEGER
);
