-- The rows a 1.0.0 database ships with: the version, one row in every single-row settings
-- table (written later by UPDATE without WHERE) and the administrator profile.

INSERT INTO versao (versao) VALUES ('1.0.0-23022015');

INSERT INTO configuracoes (login, mostrarnovasversoes) VALUES ('N', 'N');

INSERT INTO configuracoes_ordens_servicos (labelcampo1, labelcampo2, labelcampo3, labelcampo4,
    labelcampo5, imprimir_observacao_fixa, observacao_fixa, tamanho_impressao_os)
    VALUES ('Campo 1', 'Campo 2', 'Campo 3', 'Campo 4', 'Campo 5', 'N', NULL, 'A4');

INSERT INTO configuracoes_contas_receber (multa, juros_diario, carencia_dias_juros)
    VALUES (0, 0, 0);

INSERT INTO configuracoes_busca_produtos (mostrar_pcusto, mostrar_margem, mostrar_quantidade,
    padrao_filtrar_por) VALUES ('S', 'S', 'S', 'Descricao');

INSERT INTO configuracoes_casas_decimais (produto_preco_custo, produto_quantidade)
    VALUES (2, 3);

INSERT INTO dados_empresa (nome, cidade) VALUES ('', '');

INSERT INTO perfis (id_perfil, descricao) VALUES (1, 'ADMINISTRADOR');
