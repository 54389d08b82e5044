/*
 * Describes the program's tables in compact text and turns that text into SQL. The specs are
 * parsed once, on first use, into TableDef objects that then stay unchanged; buildCatalog attaches
 * the factory rows, and tablesByName indexes the result together with the account-set list, which
 * is kept outside the catalogue. A lookup goes through findTableDef or its throwing form;
 * createTableSql, createIndexSql and factoryValue then supply what createTableFromCatalog executes
 * in one transaction. Column types take two steps: the written type is mapped to a general one,
 * and the connection chooses the declaration for it.
 */
#include "core/schemacatalog.h"

#include "core/dbo.h"
#include "core/product.h"
#include "platform/db/dberror.h"
#include "platform/db/tablesql.h"

#include <QHash>

namespace jxc {

namespace {

// The catalogue as written: columns as "name jet-type; ...", indexes as "col, col; col".
struct TableSpec {
    // Must be in lower case: findTableDef lower-cases the name it is asked for and then looks for
    // an exact match.
    const char16_t* name;
    // Copied into the TableDef unchanged; nothing in the table-building functions here depends on
    // it.
    bool recreatedByReset;
    // The id column is left out because parseTable puts it in front. Long lists are split over
    // several literals, which the compiler joins without a blank, so the ';' at the end of each
    // piece is what keeps two columns apart.
    const char16_t* columns;
    // Within one index the columns are separated by a comma and one blank, a form indexName relies
    // on. An empty text means the table has no index besides its primary key.
    const char16_t* indexes;
};
// A factory row as "column=value|column=value"; rows of one table in their insertion order.
struct RowSpec {
    // Compared exactly with the table names of the catalogue; a row whose table is not found there
    // is dropped without an error.
    const char16_t* table;
    // A value may contain '=' but not '|', which ends it. Columns that are not named are left out
    // of the insert, and "column=" stores an empty text, or 0 in a numeric or bit column.
    const char16_t* values;
};

// clang-format off
const TableSpec kTables[] = {
    {u"jxc_skin", false,
     u"skin_name varchar (64); a_name nvarchar (32)",
     u""},
    {u"jxc_goodsclass", false,
     u"gc_sn varchar (32); gc_name nvarchar (64); gc_jm varchar (32); gc_key int; gc_pid int;"
     u"gc_cid int",
     u"gc_sn"},
    {u"jxc_goods", false,
     u"g_sn varchar (32); g_name nvarchar (128); g_jm varchar (32); g_jj numeric(28,8);"
     u"g_sj numeric(28,8); g_sj1 numeric(28,8); g_sj2 numeric(28,8); g_sj3 numeric(28,8);"
     u"g_sj4 numeric(28,8); g_sj5 numeric(28,8); g_lsj numeric(28,8); g_zdkc int; g_tjsp bit;"
     u"g_sccs nvarchar (200); g_bz nvarchar (200); g_kc numeric(28,8); g_zhxs numeric(28,8);"
     u"g_gdcbj bit; dw_name2 nvarchar (64); g_scjj numeric(28,8); g_cbj numeric(28,8); g_cgpl int;"
     u"g_xspl int; g_jgpl int; g_plpl int; g_jy bit; bl int; g_sptm nvarchar (64);"
     u"g_sptm2 nvarchar (64); g_pjjj numeric(28,8); g_zbq varchar (64); g_dzll numeric(28,8);"
     u"g_hyj numeric(28,8); g_tj numeric(28,8); g_tjqx bit; g_ks varchar (32); g_js varchar (32);"
     u"g_dxdz bit; g_updatepos varchar (64); g_iszp bit; g_zpjf numeric(28,8); g_zpck varchar (8);"
     u"g_clxs numeric(28,8); g_yjlx nvarchar (64); g_tym nvarchar (64); g_sy bit;"
     u"g_tcje numeric(28,8); g_bzq numeric(28,8); g_tclb int; g_tclr numeric(28,8);"
     u"g_tc numeric(28,8); g_tssp bit; g_tsjf numeric(28,8); gc_cid int; gc_sn varchar (32);"
     u"dw_name nvarchar (64); gg_name nvarchar (64); color_name nvarchar (64); gg_jm varchar (64);"
     u"color_jm varchar (64); hj_name nvarchar (64); ghs_sn varchar (8)",
     u"g_sn; g_sptm; gc_sn; g_name"},
    {u"jxc_color", false,
     u"color_sn varchar (8); color_name nvarchar (64); color_jm varchar (64); color_date varchar (32);"
     u"color_click int",
     u""},
    {u"jxc_dw", false,
     u"dw_sn varchar (8); dw_name nvarchar (64)",
     u""},
    {u"jxc_ggxh", false,
     u"gg_sn varchar (8); gg_name nvarchar (64)",
     u""},
    {u"jxc_ghsxx", false,
     u"ghs_sn varchar (8); ghs_name nvarchar (128); ghs_jm varchar (128); ghs_lxr nvarchar (32);"
     u"ghs_tele varchar (64); ghs_address nvarchar (128); ghs_note text; ghs_lwje numeric(28,8);"
     u"ghs_default bit; ghs_pl int; ghs_forbid bit; gt_name nvarchar (32); z_name nvarchar (32)",
     u"ghs_sn"},
    {u"jxc_import", false,
     u"i_fieldid varchar (32); i_fieldname nvarchar (32); i_tablename varchar (32)",
     u""},
    {u"jxc_importchk", true,
     u"i_fieldid nvarchar (32); i_excelfield nvarchar (64); i_sele bit; i_image int;"
     u"a_name nvarchar (32)",
     u""},
    {u"jxc_importdata", true,
     u"id_exceldata nvarchar (128); id_status nvarchar (64); id_sele bit; id_image int;"
     u"a_name nvarchar (32)",
     u""},
    {u"jxc_ghstype", false,
     u"gt_sn varchar (8); gt_name nvarchar (32); gt_default bit",
     u""},
    {u"jxc_zone", false,
     u"z_sn varchar (8); z_name nvarchar (32); z_jm varchar (32); z_default bit",
     u""},
    {u"jxc_khxx", false,
     u"kh_sn varchar (8); kh_name nvarchar (128); kh_jm varchar (128); kh_lxr nvarchar (32);"
     u"kh_tele varchar (64); kh_address nvarchar (128); kh_note text; kh_lwje numeric(28,8);"
     u"kh_default bit; kh_pl int; kh_forbid bit; kt_sn varchar (8); kt_name nvarchar (32);"
     u"z_name nvarchar (32)",
     u"kh_sn"},
    {u"jxc_khtype", false,
     u"kt_sn varchar (8); kt_name nvarchar (32); kt_default bit",
     u""},
    {u"jxc_admin", false,
     u"a_sn varchar (8); a_name nvarchar (32); r_sn varchar (8); a_zreoje numeric(28,8); a_pos bit;"
     u"a_pwd varchar (32); a_jy bit; a_jyt int; a_dbsn varchar (8); a_ip varchar (32);"
     u"a_time varchar (64); a_fdmc varchar (64)",
     u""},
    {u"jxc_company", false,
     u"c_sn varchar (8); c_name nvarchar (64); c_jc nvarchar (32); c_lxr nvarchar (32);"
     u"c_tele nvarchar (32); c_address nvarchar (128); c_note nvarchar (200)",
     u""},
    // The ledgers' (number, partner or kind, day) index finds a settlement's carried rows and their
    // latest day, the settled cut-off every audit reads first, in one entry; the number index alone
    // keeps a document's rows in the order they were written.
    {u"jxc_goodslist", true,
     u"gl_flag varchar (8); gl_djh varchar (16); gl_kdrq varchar (32); g_sn varchar (32);"
     u"g_name nvarchar (128); g_jm varchar (32); dw_name nvarchar (64); gl_dj numeric(28,8);"
     u"gl_cbj numeric(28,8); gl_zcb numeric(28,8); gl_sl numeric(28,8); gl_dzl numeric(28,8);"
     u"gl_zje numeric(28,8); gl_lr numeric(28,8); gl_qxsl numeric(28,8); gl_kc numeric(28,8);"
     u"gl_pjjj numeric(28,8); gl_kczje numeric(28,8); gl_sqsl numeric(28,8); gl_sqje numeric(28,8);"
     u"gl_checker nvarchar (32); gl_chkrq varchar (32); u_name nvarchar (32); a_name nvarchar (32);"
     u"ck_sn varchar (8); ck_name nvarchar (64); ghs_sn varchar (8); ghs_name nvarchar (128);"
     u"gg_name nvarchar (64); color_name nvarchar (64); gl_sysl numeric(28,8); id2 int;"
     u"gl_djh2 nvarchar (16); xm_name nvarchar (32); gl_fdmc varchar (64); gl_note nvarchar (200);"
     u"gl_bz nvarchar (64); gl_dqkc numeric(28,8); t_ph nvarchar (64); t_zp nvarchar (16);"
     u"t_scrq varchar (16); t_lh nvarchar (32); t_khdh nvarchar (32); g_xlh text",
     u"g_sn, gl_kdrq, id, gl_flag, gl_sl, gl_zje, gl_zcb; gl_djh; gl_djh, ghs_name, gl_kdrq; ghs_sn, gl_flag, gl_kdrq; gl_kdrq"},
    {u"jxc_jhsp", true,
     u"gl_djh varchar (16); jh_dj numeric(28,8); jh_sl numeric(28,8); jh_zje numeric(28,8);"
     u"g_sn varchar (32); jh_zsl numeric(28,8); g_zhxs numeric(28,8); id2 int; g_tmbz nvarchar (32);"
     u"dw_name nvarchar (64); g_sptm varchar (64); a_name nvarchar (32); t_ph nvarchar (64);"
     u"t_scrq varchar (16); t_lh nvarchar (32); g_xlh text",
     u"gl_djh, g_sn, jh_zsl, jh_zje; g_sn"},
    {u"jxc_jhd", true,
     u"gl_djh varchar (16); ghs_sn varchar (8); ck_sn varchar (8); j_jhrq varchar (32);"
     u"j_yfje numeric(28,8); j_sfje numeric(28,8); u_sn varchar (8); j_note nvarchar (200);"
     u"a_name nvarchar (32); j_status int; j_checker nvarchar (32); j_chkrq varchar (16);"
     u"j_yhje numeric(28,8); j_hkje numeric(28,8); j_th int; gl_djh2 varchar (16); j_jsfs int",
     u"gl_djh"},
    {u"jxc_tempspxf", true,
     u"g_sn varchar (32); ts_dj numeric(28,8); ts_cbj numeric(28,8); ts_zcb numeric(28,8);"
     u"ts_cbj2 numeric(28,8); ts_sl numeric(28,8); id3 int; rid int; ts_zje numeric(28,8);"
     u"a_name nvarchar (32); ts_dzl numeric(28,8); t_jhrq varchar (32); ts_zsl numeric(28,8);"
     u"g_zhxs numeric(28,8); g_tmbz nvarchar (32); dw_name nvarchar (64); g_sptm varchar (64);"
     u"ts_zhdj numeric(28,8); ts_note nvarchar (200); ghs_sn varchar (8); t_ph nvarchar (64);"
     u"t_zp nvarchar (16); t_scrq varchar (16); hy_sn varchar (8); t_lh nvarchar (32);"
     u"t_khdh nvarchar (32); g_xlh text",
     u"a_name"},
    {u"jxc_wxfk", true,
     u"gl_djh varchar (16); auth_code varchar (32); out_trade_no varchar (32);"
     u"total_fee numeric(28,8); refund_fee numeric(28,8); mch_create_ip varchar (16);"
     u"service varchar (64); out_refund_no varchar (32); err_code varchar (32); err_msg nvarchar (32);"
     u"refund_id varchar (64); trade_type varchar (32); transaction_id varchar (64);"
     u"out_transaction_id varchar (64); mch_id varchar (32); time_end varchar (32);"
     u"wx_flag varchar (4); wx_time varchar (32); a_name nvarchar (32)",
     u""},
    {u"jxc_thd", true,
     u"gl_djh varchar (16); ghs_sn varchar (8); ck_sn varchar (8); th_thrq varchar (32);"
     u"th_yfje numeric(28,8); th_sfje numeric(28,8); th_hkje numeric(28,8); u_sn varchar (8);"
     u"th_note nvarchar (200); th_status int; th_checker nvarchar (32); th_chkrq varchar (32);"
     u"th_jsfs int; a_name nvarchar (32); th_qk bit",
     u"gl_djh"},
    {u"jxc_thsp", true,
     u"gl_djh varchar (16); g_sn varchar (32); th_dj numeric(28,8); th_sl numeric(28,8);"
     u"th_zje numeric(28,8); a_name nvarchar (32); th_zsl numeric(28,8); g_zhxs numeric(28,8);"
     u"id2 int; g_tmbz nvarchar (32); dw_name nvarchar (64); g_sptm varchar (64);"
     u"gl_djh2 nvarchar (16); t_ph nvarchar (64); t_scrq varchar (16); g_xlh text",
     u"gl_djh; g_sn"},
    {u"jxc_log", true,
     u"log_time varchar (32); a_name nvarchar (32); log_note nvarchar (200)",
     u""},
    {u"jxc_lsxssp", true,
     u"gl_djh varchar (16); g_sn varchar (32); ls_dj numeric(28,8); ls_sl numeric(28,8);"
     u"ls_zje numeric(28,8); a_name nvarchar (32); ls_dzl numeric(28,8); id2 int;"
     u"ls_zhje numeric(28,8); ls_dhdj numeric(28,8); ls_cbj numeric(28,8); ls_zcb numeric(28,8);"
     u"ls_cbj2 numeric(28,8); ls_zsl numeric(28,8); g_zhxs numeric(28,8); g_tmbz nvarchar (32);"
     u"dw_name nvarchar (64); g_sptm varchar (64); ls_dhbz int; ghs_sn varchar (8);"
     u"gl_djh2 nvarchar (16); t_ph nvarchar (64); t_zp nvarchar (16); t_scrq varchar (16);"
     u"ls_ygmc varchar (64); t_lh nvarchar (32); t_khdh nvarchar (32); g_xlh text",
     u"gl_djh, g_sn, ls_sl, ls_zje; g_sn"},
    {u"jxc_lsxsd", true,
     u"gl_djh varchar (16); kh_sn varchar (8); ck_sn varchar (8); ls_xsrq varchar (32);"
     u"ls_yfje numeric(28,8); ls_sfje numeric(28,8); u_sn varchar (8); ls_note nvarchar (200);"
     u"ls_status int; ls_checker nvarchar (32); ls_chkrq varchar (16); ls_zftype varchar (32);"
     u"ls_transactionid varchar (64); ls_jsfs int; a_name nvarchar (32); gl_djh2 nvarchar (16);"
     u"ls_yhje numeric(28,8); ls_hkje numeric(28,8); ls_th int; ls_crk bit; ls_qk bit;"
     u"ls_lr numeric(28,8); ls_fdmc varchar (32)",
     u"gl_djh"},
    {u"jxc_xsthsp", true,
     u"gl_djh varchar (16); g_sn varchar (32); th_dj numeric(28,8); th_sl numeric(28,8);"
     u"th_zje numeric(28,8); a_name nvarchar (32); th_dzl numeric(28,8); th_zhje numeric(28,8);"
     u"th_cbj numeric(28,8); th_zcb numeric(28,8); th_zsl numeric(28,8); g_zhxs numeric(28,8);"
     u"id2 int; g_tmbz nvarchar (32); dw_name nvarchar (64); g_sptm varchar (64);"
     u"gl_djh2 nvarchar (16); t_ph nvarchar (64); t_scrq varchar (16); g_xlh text",
     u"gl_djh; g_sn"},
    {u"jxc_xsthd", true,
     u"gl_djh varchar (16); kh_sn varchar (8); ck_sn varchar (8); th_xsrq varchar (32);"
     u"th_yfje numeric(28,8); th_sfje numeric(28,8); th_hkje numeric(28,8); u_sn varchar (8);"
     u"th_note nvarchar (200); th_status int; th_checker nvarchar (32); th_chkrq varchar (32);"
     u"th_jsfs int; a_name nvarchar (32); th_qk bit; th_zt varchar (32); th_fdmc varchar (50);"
     u"th_lr numeric(28,8)",
     u"gl_djh"},
    {u"jxc_backup", false,
     u"back_auto bit; back_sj int; back_days int; back_path nvarchar (200); back_exit bit",
     u""},
    {u"jxc_nj", false,
     u"nj_jsrq varchar (16); nj_year varchar (16); nj_xm nvarchar (32); nj_ds int;"
     u"nj_sl numeric(28,8); nj_je numeric(28,8)",
     u""},
    {u"jxc_role", false,
     u"r_sn varchar (8); r_name nvarchar (32); cggl varchar (64); xsgl varchar (64);"
     u"kcgl varchar (64); wlzk varchar (64); tjgl varchar (64); rcgl varchar (64); qtcz varchar (64)",
     u""},
    {u"jxc_mryt", false,
     u"mr_ts nvarchar (200); mr_state varchar (1); mr_rq varchar (32)",
     u""},
    {u"jxc_xtcs", false,
     u"cs_cgdj int; cs_xsdj int; cs_xgdj bit; cs_kc bit; cs_ysdh bit; cs_spbh bit; cs_ct bit;"
     u"cs_xt bit; cs_cgyh int; cs_xsyh int; cs_shdj bit; cs_shtc bit; cs_xjyh bit; cs_cbjs int;"
     u"cs_xsws int; cs_zjews bit; cs_jews int; cs_pyjm bit; cs_zjbj bit; cs_ys bit; cs_huojia bit;"
     u"cs_chandi bit; cs_ts varchar (64); cs_hbfh nvarchar (4); cs_tx bit; cs_mryt bit;"
     u"cs_posfkws int; cs_posblur bit; cs_poshooktoday bit; cs_barcode bit; cs_barunique bit;"
     u"cs_zerocost bit; cs_possk bit; cs_xsjgts int; cs_djsh int; cs_employ bit;"
     u"cs_employdate varchar (20); cs_wxzf bit; cs_mchid varchar (64); cs_key varchar (64); cs_kp bit;"
     u"cs_hs bit; cs_tax numeric(28,8); cs_sms bit; cs_hcj bit; cs_sprk bit; cs_spck bit; cs_lsj bit;"
     u"cs_jhzk bit; cs_zdzk numeric(28,8); cs_ht bit; cs_cgje int; cs_xsje int; cs_fzdw bit;"
     u"cs_activate bit; cs_activatets int; cs_djrq int; cs_dysx int; cs_cs001 bit; cs_cs002 bit;"
     u"cs_cs003 bit; cs_cs004 int; cs_cs005 int; cs_cs006 int; cs_cs007 bit; cs_cs008 bit;"
     u"cs_cs009 bit; cs_cs010 bit; cs_cs011 bit; cs_cs012 bit; cs_cs013 bit; cs_cs014 bit;"
     u"cs_cs015 bit; cs_cs016 bit; cs_cs017 bit; cs_cs018 bit; cs_cs019 bit; cs_cs020 bit;"
     u"cs_cs021 bit; cs_cs022 bit; cs_cs023 bit; cs_cs024 bit; cs_cs025 bit; cs_cs026 bit;"
     u"cs_cs027 bit; cs_cs028 bit; cs_cs029 bit; cs_cs030 bit; cs_cs031 int; cs_cs032 int;"
     u"cs_cs033 int; cs_bcqdy bit; cs_djzddy bit; cs_djzddysl int; cs_tmzdsc bit; cs_tmscff int;"
     u"cs_rgf bit; cs_posrq bit",
     u""},
    {u"jxc_dept", true,
     u"de_sn varchar (8); de_name nvarchar (64)",
     u""},
    {u"jxc_ysyfk", true,
     u"gl_djh varchar (16); k_rq varchar (32); k_fkfs varchar (32); k_yfje numeric(28,8);"
     u"k_sfje numeric(28,8); k_qcje numeric(28,8); k_yhje numeric(28,8); k_ljje numeric(28,8);"
     u"k_flag int; k_type varchar (4); k_djlx varchar (4); k_djtxt nvarchar (16);"
     u"gl_djh2 nvarchar (16); k_note nvarchar (200); u_sn varchar (8); a_name nvarchar (32);"
     u"k_ghskh varchar (8)",
     u"k_ghskh, k_type, k_rq, id; gl_djh; gl_djh, k_djtxt, k_rq"},
    {u"jxc_plxx", true,
     u"g_sn varchar (32); pl_gsn varchar (32); pl_sl numeric(28,8); pl_note nvarchar (200);"
     u"a_name nvarchar (32)",
     u"g_sn; pl_gsn"},
    {u"jxc_hjxx", true,
     u"hj_sn varchar (8); hj_name nvarchar (64); hj_wz nvarchar (32); hj_flag varchar (1)",
     u""},
    {u"jxc_scrkd", true,
     u"gl_djh varchar (16); ghs_sn varchar (8); de_sn varchar (8); ck_sn varchar (8);"
     u"sc_rq varchar (32); sc_yfje numeric(28,8); sc_sfje numeric(28,8); sc_status int;"
     u"sc_checker nvarchar (32); sc_chkrq varchar (32); sc_flag int; u_sn varchar (8);"
     u"sc_note nvarchar (200); a_name nvarchar (32); sc_sn2 varchar (16); sc_yhje numeric(28,8)",
     u"gl_djh"},
    {u"jxc_scrksp", true,
     u"gl_djh varchar (16); sc_dj numeric(28,8); sc_sl numeric(28,8); sc_zje numeric(28,8);"
     u"sc_flag int; g_sn varchar (32); sc_zsl numeric(28,8); g_zhxs numeric(28,8); id2 int;"
     u"g_tmbz nvarchar (32); dw_name nvarchar (64); g_sptm varchar (64); a_name nvarchar (32);"
     u"t_ph nvarchar (64); t_scrq varchar (16); g_xlh text",
     u"gl_djh; g_sn"},
    {u"jxc_bmlyd", true,
     u"gl_djh varchar (16); ck_sn varchar (8); de_sn varchar (8); ly_rq varchar (32);"
     u"ly_sl numeric(28,8); ly_zje numeric(28,8); ly_checker nvarchar (32); ly_chkrq varchar (32);"
     u"ly_status int; u_sn varchar (8); ly_note nvarchar (200); xm_name nvarchar (32); ly_flag int;"
     u"a_name nvarchar (32)",
     u"gl_djh"},
    {u"jxc_bmlysp", true,
     u"gl_djh varchar (16); g_sn varchar (32); ly_sl numeric(28,8); ly_hhsl numeric(20,6);"
     u"ly_qxsl numeric(28,8); ly_dj numeric(28,8); ly_zje numeric(28,8); ly_flag int; id2 int;"
     u"gl_djh2 nvarchar (16); ly_zsl numeric(28,8); g_zhxs numeric(28,8); g_tmbz nvarchar (32);"
     u"dw_name nvarchar (64); g_sptm varchar (64); a_name nvarchar (32); t_ph nvarchar (64);"
     u"t_scrq varchar (16); g_xlh text",
     u"gl_djh; g_sn"},
    {u"jxc_kcpd", true,
     u"gl_djh varchar (16); pd_sl numeric(28,8); kc_sl numeric(28,8); pd_rq varchar (32);"
     u"pd_status int; pd_note nvarchar (200); pd_checker nvarchar (32); pd_chkrq varchar (32);"
     u"a_name nvarchar (32)",
     u"gl_djh"},
    {u"jxc_kcpdsp", true,
     u"gl_djh varchar (16); g_sn varchar (32); pd_sl numeric(28,8); kc_sl numeric(28,8);"
     u"a_name nvarchar (32)",
     u"gl_djh; g_sn"},
    {u"jxc_jxchz", true,
     u"g_sn varchar (32); ck_sn varchar (8); hz_txt1 nvarchar (32); hz_txt2 nvarchar (32); id2 int;"
     u"hz_flag varchar (4); hz_kc numeric(28,8); hz_kczje numeric(28,8); hz_rksl numeric(28,8);"
     u"hz_rkzje numeric(28,8); hz_cksl numeric(28,8); hz_ckzje numeric(28,8); hz_glkc numeric(28,8);"
     u"hz_glkczje numeric(28,8); a_name nvarchar (32)",
     u"a_name, g_sn"},
    {u"jxc_khbj", true,
     u"g_sn varchar (32); kh_sn varchar (8); kb_dj numeric(28,8); kb_date varchar (32);"
     u"kb_note nvarchar (32); a_name nvarchar (32)",
     u"g_sn; kh_sn, g_sn"},
    {u"jxc_txm", true,
     u"tm_code varchar (64)",
     u""},
    {u"jxc_tm", true,
     u"g_sn varchar (32); tm_sl numeric(28,8)",
     u"g_sn"},
    {u"jxc_email", true,
     u"e_smtp nvarchar (64); e_sqpwd nvarchar (64); e_email nvarchar (64); e_lx int; e_fj1 bit;"
     u"e_fj2 bit; e_fj3 bit; e_fj4 bit; e_fj5 bit; e_fj6 bit; e_fj7 bit; e_fj8 bit; e_fj9 bit;"
     u"e_send bit; e_date varchar (16)",
     u""},
    {u"jxc_numeric", true,
     u"nu_zd nvarchar (64); nu_biao nvarchar (64)",
     u""},
    {u"jxc_ysyfk_dj", true,
     u"gl_djh varchar (16); k_rq varchar (32); k_fkfs varchar (32); k_yfje numeric(28,8);"
     u"k_sfje numeric(28,8); k_qcje numeric(28,8); k_yhje numeric(28,8); k_ljje numeric(28,8);"
     u"k_mlje numeric(28,8); k_flag int; k_type varchar (4); k_djlx varchar (4);"
     u"k_djtxt nvarchar (16); gl_djh2 nvarchar (16); k_note nvarchar (200); k_check bit;"
     u"k_checker nvarchar (32); k_chkrq varchar (16); u_sn varchar (8); a_name nvarchar (32);"
     u"k_ghskh varchar (8)",
     u"gl_djh; k_ghskh, k_type"},
    {u"jxc_goodstm", true,
     u"g_sn varchar (32); g_tmbz nvarchar (32); g_sptm varchar (64)",
     u"g_sn; g_sptm"},
    {u"jxc_goodsdw", true,
     u"g_sn varchar (32); dw_name nvarchar (64); g_sptm varchar (64); g_zhxs numeric(28,8);"
     u"g_jj numeric(28,8); g_sj numeric(28,8); g_sj1 numeric(28,8); g_sj2 numeric(28,8);"
     u"g_sj3 numeric(28,8); g_sj4 numeric(28,8); g_sj5 numeric(28,8); g_lsj numeric(28,8);"
     u"g_scjj numeric(28,8); g_cbj numeric(28,8); g_pjjj numeric(28,8)",
     u"g_sn; g_sptm"},
    {u"jxc_goodsdwtmp", true,
     u"g_sn varchar (32); dw_name nvarchar (64); g_sptm varchar (64); g_zhxs numeric(28,8);"
     u"g_jj numeric(28,8); g_sj numeric(28,8); g_sj1 numeric(28,8); g_sj2 numeric(28,8);"
     u"g_sj3 numeric(28,8); g_sj4 numeric(28,8); g_sj5 numeric(28,8); g_lsj numeric(28,8);"
     u"g_scjj numeric(28,8); g_cbj numeric(28,8); g_pjjj numeric(28,8); a_name nvarchar (32)",
     u"g_sptm"},
    {u"jxc_goodstmp", true,
     u"g_sn varchar (32); g_tmbz nvarchar (32); g_sptm varchar (64); a_name nvarchar (32)",
     u""},
    {u"jxc_bqjl", true,
     u"bq_txt text; bq_flag varchar (8)",
     u""},
    {u"jxc_rklist", true,
     u"gl_flag varchar (8); gl_djh varchar (16); gl_kdrq varchar (16); g_sn varchar (32);"
     u"gl_dj numeric(28,8); gl_sl numeric(28,8); gl_zje numeric(28,8); gl_sysl numeric(28,8);"
     u"gl_dqkc numeric(28,8); ck_sn varchar (8); id2 int",
     u"g_sn, gl_kdrq, id; gl_djh"},
    {u"jxc_cklist", true,
     u"gl_flag varchar (8); gl_djh varchar (16); gl_kdrq varchar (16); g_sn varchar (32);"
     u"gl_sl numeric(28,8); gl_cbj numeric(28,8); gl_zcb numeric(28,8); gl_djh2 varchar (16);"
     u"rkid int; ckid int",
     u"g_sn, gl_kdrq, id; gl_djh"},
    {u"jxc_xmb", true,
     u"xm_sn varchar (8); xm_name nvarchar (32)",
     u""},
};

// The rows refer to one another by code, so a changed code has to be changed at both ends. The
// goods row 00000000 names supplier 100001 and class gc_cid 2; that class hangs below gc_key 1
// through gc_pid 1; the operator admin has role 100001, and customer 100001 has type 1000. Values
// in braces are placeholders that productConstant replaces when the row is inserted.
const RowSpec kFactoryRows[] = {
    {u"jxc_skin", u"skin_name=iMaginary|a_name=admin"},
    {u"jxc_goodsclass", u"gc_name=所有类别|gc_pid=0|gc_cid=1|gc_sn=|gc_jm=SYLB|gc_key=1"},
    {u"jxc_goodsclass", u"gc_name=默认类别|gc_pid=1|gc_cid=2|gc_sn=1000|gc_jm=MRLB|gc_key=2"},
    {u"jxc_goods",
     u"g_sn=00000000|g_name=优惠商品|g_jm=YHSP|g_zhxs=1|g_jj=0|g_sj=0|g_zdkc=0|g_tjsp=0|g_sccs=|"
     u"g_bz=在销售或进货有优惠时,平衡商品总额!|g_kc=0|g_scjj=0|g_cbj=0|g_cgpl=0|g_xspl=0|g_jy=1|g_sptm=|g_pjjj=0|"
     u"ghs_sn=100001|gc_cid=2|gc_sn=|dw_name=|gg_name=|color_name=|g_dzll=1|g_hyj=0|g_tj=0|"
     u"g_tjqx=0|g_dxdz=0|g_iszp=0|g_zpjf=0|hj_name=|g_sj1=0|g_sj2=0|g_sj3=0|g_sj4=0|g_sj5=0"},
    {u"jxc_color", u"color_sn=100001|color_name=红色|color_jm=FXG|color_date=2012-01-01|color_click=0"},
    {u"jxc_color", u"color_sn=100002|color_name=蓝色|color_jm=MKE B|color_date=2012-01-01|color_click=0"},
    {u"jxc_dw", u"dw_sn=100001|dw_name=台"},
    {u"jxc_dw", u"dw_sn=100002|dw_name=套"},
    {u"jxc_ggxh", u"gg_sn=100001|gg_name=华硕"},
    {u"jxc_ggxh", u"gg_sn=100002|gg_name=捷波"},
    {u"jxc_ghsxx",
     u"ghs_sn=100001|ghs_name=普通供货商|ghs_jm=PTGHS|ghs_lxr=|ghs_tele=|ghs_address=|"
     u"ghs_note=普通供货商为一些零碎的,不固定的商品供货商|ghs_lwje=0|ghs_default=1|ghs_pl=0|ghs_forbid=0|gt_name=|"
     u"z_name="},
    {u"jxc_import", u"i_fieldid=g_sn|i_fieldname=商品编号|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_name|i_fieldname=商品名称|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=dw_name|i_fieldname=单位|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=gg_name|i_fieldname=规格型号|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=color_name|i_fieldname=颜色|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_jj|i_fieldname=预设进价|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_sj|i_fieldname=预设售价|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_sj1|i_fieldname=一级价格|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_sj2|i_fieldname=二级价格|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_sj3|i_fieldname=三级价格|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_sj4|i_fieldname=四级价格|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_sj5|i_fieldname=五级价格|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=hj_name|i_fieldname=所在库位|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_pjjj|i_fieldname=成本均价|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_hyj|i_fieldname=成本总额|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_zdkc|i_fieldname=最低库存|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_kc|i_fieldname=期初库存|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_sptm|i_fieldname=商品条码|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_sccs|i_fieldname=生产厂商|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=gc_name|i_fieldname=商品类别|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=g_bz|i_fieldname=备注|i_tablename=jxc_goods"},
    {u"jxc_import", u"i_fieldid=ghs_name|i_fieldname=供货商名称|i_tablename=jxc_ghsxx"},
    {u"jxc_import", u"i_fieldid=ghs_lxr|i_fieldname=联系人|i_tablename=jxc_ghsxx"},
    {u"jxc_import", u"i_fieldid=ghs_tele|i_fieldname=联系电话|i_tablename=jxc_ghsxx"},
    {u"jxc_import", u"i_fieldid=ghs_lwje|i_fieldname=期初应付|i_tablename=jxc_ghsxx"},
    {u"jxc_import", u"i_fieldid=gt_name|i_fieldname=供货商类型|i_tablename=jxc_ghsxx"},
    {u"jxc_import", u"i_fieldid=z_name|i_fieldname=所属地区|i_tablename=jxc_ghsxx"},
    {u"jxc_import", u"i_fieldid=ghs_address|i_fieldname=联系地址|i_tablename=jxc_ghsxx"},
    {u"jxc_import", u"i_fieldid=ghs_note|i_fieldname=备注|i_tablename=jxc_ghsxx"},
    {u"jxc_import", u"i_fieldid=kh_name|i_fieldname=客户名称|i_tablename=jxc_khxx"},
    {u"jxc_import", u"i_fieldid=kh_lxr|i_fieldname=联系人|i_tablename=jxc_khxx"},
    {u"jxc_import", u"i_fieldid=kh_tele|i_fieldname=联系电话|i_tablename=jxc_khxx"},
    {u"jxc_import", u"i_fieldid=kh_lwje|i_fieldname=期初应收|i_tablename=jxc_khxx"},
    {u"jxc_import", u"i_fieldid=kt_name|i_fieldname=客户类型|i_tablename=jxc_khxx"},
    {u"jxc_import", u"i_fieldid=z_name|i_fieldname=所属地区|i_tablename=jxc_khxx"},
    {u"jxc_import", u"i_fieldid=kh_address|i_fieldname=联系地址|i_tablename=jxc_khxx"},
    {u"jxc_import", u"i_fieldid=kh_note|i_fieldname=备注|i_tablename=jxc_khxx"},
    {u"jxc_ghstype", u"gt_sn=100001|gt_name=A级供货商|gt_default=0"},
    {u"jxc_ghstype", u"gt_sn=100002|gt_name=B级供货商|gt_default=0"},
    {u"jxc_ghstype", u"gt_sn=100003|gt_name=C级供货商|gt_default=0"},
    {u"jxc_zone", u"z_sn=100001|z_name=省会地区|z_jm=SHDQ|z_default=0"},
    {u"jxc_zone", u"z_sn=100002|z_name=地市区域|z_jm=DSDQ|z_default=0"},
    {u"jxc_zone", u"z_sn=100003|z_name=其他区域|z_jm=QTDQ|z_default=0"},
    {u"jxc_khxx",
     u"kh_sn=100001|kh_name=普通客户|kh_jm=PTKH|kh_lxr=|kh_tele=|kh_address=|kh_note=|kh_lwje=0|"
     u"kh_default=1|kh_pl=0|kh_forbid=0|kt_name=|z_name=|kt_sn=1000"},
    {u"jxc_khtype", u"kt_sn=1000|kt_name=零售客户|kt_default=0"},
    {u"jxc_khtype", u"kt_sn=1001|kt_name=一级|kt_default=0"},
    {u"jxc_khtype", u"kt_sn=1002|kt_name=二级|kt_default=0"},
    {u"jxc_khtype", u"kt_sn=1003|kt_name=三级|kt_default=0"},
    {u"jxc_khtype", u"kt_sn=1004|kt_name=四级|kt_default=0"},
    {u"jxc_khtype", u"kt_sn=1005|kt_name=五级|kt_default=0"},
    {u"jxc_admin", u"a_sn=100001|a_name=admin|r_sn=100001|a_pwd=|a_zreoje=0|a_pos=1|a_jy=0|a_jyt=0"},
    {u"jxc_company",
     u"c_sn=100001|c_name={productCompany}|c_jc={productBrand}|c_lxr=|c_tele={productHotline}|"
     u"c_address=系统设置---系统设置，修改公司信息资料|c_note="},
    {u"jxc_role",
     u"r_sn=100001|r_name=系统管理员|"
     u"cggl=111111111111111111111111111111111111111111111111111111111111|"
     u"xsgl=111111111111111111111111111111111111111111111111111111111111|"
     u"kcgl=111111111111111111111111111111111111111111111111111111111111|"
     u"wlzk=111111111111111111111111111111111111111111111111111111111111|"
     u"tjgl=111111111111111111111111111111111111111111111111111111111111|"
     u"rcgl=111111111111111111111111111111111111111111111111111111111111|"
     u"qtcz=111111111111111111111111111111111111111111111111111111111111"},
    {u"jxc_mryt",
     u"mr_ts=同一个操作员不可以同时在不同的机器上登录，因为系统要记录下一些操作的操作员。单据的单号中也有操作员的编号，如果同时登录可能会造成单据号的重复。|mr_state=0|"
     u"mr_rq=2011-1-1"},
    {u"jxc_mryt",
     u"mr_ts=商品的自动编号规则：例如商品编号5400012，其中54是该商品的类别号，00012是该类商品的序号，由00001开始向后排。|mr_state=0|"
     u"mr_rq=2011-1-1"},
    {u"jxc_mryt", u"mr_ts=普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。|mr_state=0|mr_rq=2011-1-1"},
    {u"jxc_mryt", u"mr_ts=普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。|mr_state=0|mr_rq=2011-1-1"},
    {u"jxc_mryt", u"mr_ts=系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。|mr_state=0|mr_rq=2011-1-1"},
    {u"jxc_mryt", u"mr_ts=系统对商品成本价，采用加权平均算法! |mr_state=0|mr_rq=2011-1-1"},
    {u"jxc_xtcs",
     u"cs_cgdj=2|cs_xsdj=1|cs_xgdj=1|cs_kc=1|cs_ysdh=0|cs_spbh=1|cs_ct=0|cs_xt=0|cs_cgyh=0|"
     u"cs_xsyh=0|cs_shdj=0|cs_shtc=0|cs_xjyh=0|cs_cbjs=2|cs_xsws=2|cs_zjews=0|cs_jews=0|"
     u"cs_pyjm=0|cs_zjbj=1|cs_ys=0|cs_huojia=0|cs_chandi=0|cs_ts=|cs_hbfh=￥|cs_tx=1|cs_mryt=1|"
     u"cs_posfkws=0|cs_posblur=0|cs_poshooktoday=0|cs_barcode=0|cs_barunique=0|cs_zerocost=0|"
     u"cs_possk=1|cs_xsjgts=1|cs_djsh=0|cs_employ=0|cs_employdate=|cs_wxzf=0|cs_mchid=|cs_key=|"
     u"cs_kp=0|cs_hs=0|cs_tax=0|cs_sms=0|cs_hcj=0|cs_sprk=0|cs_spck=0|cs_lsj=0|cs_jhzk=0|"
     u"cs_zdzk=0|cs_ht=0|cs_cgje=0|cs_xsje=0|cs_fzdw=0|cs_activate=0|cs_activatets=1|cs_djrq=0|"
     u"cs_dysx=0|cs_cs001=0|cs_cs002=0|cs_cs003=0|cs_cs004=0|cs_cs005=0|cs_cs006=0|cs_cs007=0|"
     u"cs_cs008=0|cs_cs009=0|cs_cs010=0|cs_cs011=0|cs_cs012=0|cs_cs013=1|cs_cs014=0|cs_cs015=0|"
     u"cs_cs016=0|cs_cs017=0|cs_cs018=0|cs_cs019=0|cs_cs020=0|cs_cs021=0|cs_cs022=0|cs_cs023=0|"
     u"cs_cs024=0|cs_cs025=0|cs_cs026=0|cs_cs027=0|cs_cs028=0|cs_cs029=0|cs_cs030=0|cs_cs031=0|"
     u"cs_cs032=0|cs_cs033=0|cs_bcqdy=0|cs_djzddy=0|cs_djzddysl=0|cs_tmzdsc=0|cs_tmscff=0|"
     u"cs_rgf=0|cs_posrq=1"},
    {u"jxc_dept", u"de_sn=100001|de_name=默认部门"},
    {u"jxc_dept", u"de_sn=100002|de_name=生产部"},
    {u"jxc_dept", u"de_sn=100003|de_name=设备部"},
    {u"jxc_dept", u"de_sn=100004|de_name=工程部"},
    {u"jxc_dept", u"de_sn=100005|de_name=其他部门"},
    {u"jxc_hjxx", u"hj_sn=100001|hj_name=默认货架|hj_wz=默认位置|hj_flag=1"},
    {u"jxc_email",
     u"e_smtp=|e_sqpwd=|e_email=|e_lx=0|e_fj1=0|e_fj2=0|e_fj3=0|e_fj4=0|e_fj5=0|e_fj6=0|e_fj7=0|"
     u"e_fj8=0|e_fj9=0|e_send=0|e_date="},
    {u"jxc_xmb", u"xm_sn=100001|xm_name=默认项目"},
};
// clang-format on

// Indexes of earlier sets that a wider one now stands in for: left in place they would only cost
// every write of their table.
struct IndexSpec {
    // Goes into the index name together with the columns, so it has to be the name of the table
    // the index was created on.
    const char16_t* table;
    // Has to be spelled as the earlier index list was, blanks and column order included: the index
    // is found by the name derived from this text.
    const char16_t* columns;
};
// The entry below yields the name ix_jxc_goodslist_g_sn_gl_kdrq_id. The current index of that
// table starts with the same three columns, so lookups and sorting by them are still served after
// the drop. An index that is still listed in kTables must not appear here, as the two would work
// against each other.
const IndexSpec kRetiredIndexes[] = {
    // The goods index of the ledger also carries the columns the stock summary sums.
    {u"jxc_goodslist", u"g_sn, gl_kdrq, id"},
};

// The account-set list lies in its own file; its built-in row is the start-up set jxc.mdb.
const TableSpec kAccountSetList = {
    u"jxc_xtzt", false,
    u"zt_sn varchar (8); zt_name nvarchar (64); zt_default bit; zt_forbid bit; zt_note nvarchar (200);"
    u"zt_dbname varchar (64); zt_dbpwd varchar (32)",
    u""};
// Carries no table name because accountSetListTable attaches it directly rather than through the
// matching loop of buildCatalog. The flags are written 1 and 0 like those of other factory rows
// and become -1 and 0 on insertion.
const char16_t* const kAccountSetListRow =
    u"zt_sn=100001|zt_name=默认帐套|zt_default=1|zt_forbid=0|zt_note=|zt_dbname=jxc.mdb|zt_dbpwd=";

// Reduces the written type to one of four texts that ColumnDef::type and factoryValue later test.
// "numeric(28,8)" gives REAL, "bit" gives INTEGER and "varchar (64)" gives the text type; lengths
// and precision are not carried over. The comparison is case-sensitive, and a type it does not
// know ends up as text, so a misspelled "Int" would silently make a text column.
QString sqlTypeOf(const QString& jetType)
{
    // The result is longer than the plain "INTEGER" of the other whole-number types, so a test for
    // equality with "INTEGER" does not match the id column.
    if (jetType == QLatin1String("Counter")) {
        return QStringLiteral("INTEGER CONSTRAINT StatePrimary PRIMARY KEY AUTOINCREMENT");
    }
    // A prefix test, because the precision is part of the written type: both numeric(28,8) and
    // numeric(20,6) have to match.
    if (jetType.startsWith(QLatin1String("numeric"))) return QStringLiteral("REAL");
    // A bit column shares its storage type with whole numbers. What tells them apart afterwards is
    // the written type, which is why parseTable keeps that too.
    if (jetType == QLatin1String("int") || jetType == QLatin1String("smallint") || jetType == QLatin1String("bit")) {
        return QStringLiteral("INTEGER");
    }
    return QStringLiteral("TEXT COLLATE NOCASE");  // varchar (n), nvarchar (n), text
}

// Splits one row text into column and value pairs in their written order. "dw_sn=100001|dw_name=台"
// gives two pairs, (dw_sn, 100001) and (dw_name, 台). Values stay text here; they are converted in
// factoryValue, where the column's type is known.
FactoryRow parseRow(const QString& text)
{
    FactoryRow row;
    for (const QString& pair : text.split(QLatin1Char('|'))) {
        // The first '=' ends the column name, so later ones belong to the value. Without any '='
        // the index is -1 and the whole text becomes both name and value; createTableFromCatalog
        // then refuses it as an unknown column.
        const int eq = pair.indexOf(QLatin1Char('='));
        row.push_back({pair.left(eq), pair.mid(eq + 1)});
    }
    return row;
}

// Expands one spec into a TableDef with its columns and indexes but no factory rows; the callers
// add those. The text is not validated, so a mistake in a spec shows up when the table is created
// or a column is looked up.
TableDef parseTable(const TableSpec& s)
{
    TableDef t;
    t.name = QString::fromUtf16(s.name);
    t.recreatedByReset = s.recreatedByReset;
    // Put first so that id leads in both the created table and columnNames. It has no entry in the
    // specs, and the factory rows do not set it, which leaves the numbering to the database.
    t.columns.push_back({QStringLiteral("id"), QStringLiteral("Counter"), sqlTypeOf(QStringLiteral("Counter"))});
    // Splitting at ';' keeps "numeric(28,8)" whole although it contains a comma. Skipping empty
    // parts makes a trailing ';' harmless.
    for (const QString& part : QString::fromUtf16(s.columns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Pieces have a leading blank inside a literal and none where two literals meet; trimming
        // makes both alike, and without it the search for the first blank would find the leading
        // one and give an empty name.
        const QString c = part.trimmed();
        // The first blank separates the name, because the type may contain another: "g_sn varchar
        // (32)" splits into "g_sn" and "varchar (32)".
        const int sp = c.indexOf(QLatin1Char(' '));
        const QString jet = c.mid(sp + 1);
        t.columns.push_back({c.left(sp), jet, sqlTypeOf(jet)});
    }
    // An empty index text leaves no parts, so the list stays empty and createIndexSql returns
    // nothing for such a table.
    for (const QString& ix : QString::fromUtf16(s.indexes).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Trimmed because the text also ends up in the index name, where a leading blank would
        // break the statement.
        t.indexes << ix.trimmed();
    }
    return t;
}

// Parses the table specs in their written order and then hands out the factory rows. It runs while
// the static in schemaCatalog is being initialised, so nothing called from here may ask for
// schemaCatalog or findTableDef; that would enter the same initialisation again.
std::vector<TableDef> buildCatalog()
{
    std::vector<TableDef> all;
    // The tables are complete before the first row is assigned, so the order of the two spec
    // arrays does not matter to each other.
    for (const TableSpec& s : kTables) all.push_back(parseTable(s));
    // Going through the rows on the outside keeps their written order within each table, which is
    // also the order they are inserted in. The jxc_goodsclass root row, for instance, comes before
    // the class below it.
    for (const RowSpec& r : kFactoryRows) {
        const QString table = QString::fromUtf16(r.table);
        for (TableDef& t : all) {
            if (t.name == table) t.factoryRows.push_back(parseRow(QString::fromUtf16(r.values)));
        }
    }
    return all;
}

// Gives name lookups one index over the catalogue and the account-set list. It stores addresses
// instead of copies, so a TableDef found by name is the same object that schemaCatalog or
// accountSetListTable returns.
const QHash<QString, const TableDef*>& tablesByName()
{
    static const QHash<QString, const TableDef*> byName = [] {
        QHash<QString, const TableDef*> h;
        // The address stays valid because the catalogue is a function-local static returned as
        // const, so its vector is not resized after construction.
        for (const TableDef& t : schemaCatalog()) h.insert(t.name, &t);
        // Added separately since schemaCatalog does not contain it. With this entry
        // createTableFromCatalog and addColumnIfMissing also work for the account-set list.
        h.insert(accountSetListTable().name, &accountSetListTable());
        return h;
    }();
    return byName;
}

// The form for callers that cannot go on without a table: an unknown name raises DbError with the
// name in the message, where findTableDef would return null. The reference stays valid until the
// program ends.
const TableDef& tableOrThrow(const QString& table)
{
    const TableDef* t = findTableDef(table);
    if (!t) throw db::DbError(QStringLiteral("未知的数据表 %1").arg(table));
    return *t;
}

// Derives an index name from its table and columns: "k_ghskh, k_type" on jxc_ysyfk_dj gives
// ix_jxc_ysyfk_dj_k_ghskh_k_type. Creating and dropping both use it, so they agree on the name.
// Changing a column list changes the name as well; the index under the old name then stays in
// existing databases unless it is entered in kRetiredIndexes.
QString indexName(const QString& table, const QString& columns)
{
    QString name = QStringLiteral("ix_") + table + QLatin1Char('_') + columns;
    // Replaces comma and blank as a pair. A list written without the blank would keep its comma,
    // and the name would not be a valid identifier.
    return name.replace(QStringLiteral(", "), QStringLiteral("_"));
}

// Replaces a placeholder of the factory rows by the current product text. The value has to be the
// placeholder alone, as nothing is substituted inside a longer text, and one it does not know is
// stored as written, braces included.
QString productConstant(const QString& text)
{
    if (!text.startsWith(QLatin1Char('{'))) return text;
    // A table can be created before start-up has filled the constants. Without this call the
    // company row would then be stored with empty names.
    if (productCompany.isEmpty()) setProductConstants();  // the values never vary
    if (text == QLatin1String("{productCompany}")) return productCompany;
    if (text == QLatin1String("{productBrand}")) return productBrand;
    if (text == QLatin1String("{productHotline}")) return productHotline;
    return text;
}

}  // namespace

// A prefix test because the stored type also carries its collation: "TEXT COLLATE NOCASE" would
// not equal "TEXT".
bool ColumnDef::isText() const { return sqlType.startsWith(QLatin1String("TEXT")); }

// Maps the column to the general type from which a connection derives its own declaration. Bit and
// int both give Integer, and what is neither id, REAL nor INTEGER is Text.
db::ColumnType ColumnDef::type() const
{
    // Tested on the written type, and first: the SQL type of the id column starts with INTEGER but
    // has more text after it, so it would fail the equality tests below and be reported as Text.
    if (jetType == QLatin1String("Counter")) return db::ColumnType::Id;
    if (sqlType == QLatin1String("REAL")) return db::ColumnType::Real;
    if (sqlType == QLatin1String("INTEGER")) return db::ColumnType::Integer;
    return db::ColumnType::Text;
}

// Finds a column whatever the case of the name, as SQL does, and returns null when there is none.
// The pointer refers into this table's own list and lives as long as the TableDef does, so it must
// not be kept beyond a temporary copy.
const ColumnDef* TableDef::column(const QString& name) const
{
    for (const ColumnDef& c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

// The names come in table order with id first. A caller that builds an insert from them therefore
// includes id and has to remove it if the database is to number the rows.
QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef& c : columns) names << c.name;
    return names;
}

// Builds the catalogue on the first call and returns the same object afterwards; the language
// makes that first initialisation thread-safe. Since other static data keeps pointers into it, it
// has to remain unmodified. The account-set list is not part of it, so loops that need every table
// add accountSetListTable themselves.
const std::vector<TableDef>& schemaCatalog()
{
    static const std::vector<TableDef> catalog = buildCatalog();
    return catalog;
}

// Kept apart from the catalogue so that a loop creating the tables of an account set does not
// create this list there too. It is parsed in the same way, with its single factory row attached
// by hand.
const TableDef& accountSetListTable()
{
    static const TableDef t = [] {
        TableDef d = parseTable(kAccountSetList);
        d.factoryRows.push_back(parseRow(QString::fromUtf16(kAccountSetListRow)));
        return d;
    }();
    return t;
}

// Returns null for an unknown name. The argument may be in any case: "JXC_Goods" is lower-cased
// and finds jxc_goods.
const TableDef* findTableDef(const QString& name) { return tablesByName().value(name.toLower(), nullptr); }

// Composes the create statement without running it. The specs' own type texts are not used in it;
// each column's general type goes to the connection, so the same catalogue serves databases that
// declare types differently. An empty asName means the catalogue name. The name is put into the
// statement as given, so checking it is up to the caller, as createTableFromCatalog does.
QString createTableSql(db::Connection& conn, const TableDef& t, const QString& asName)
{
    QStringList cols;
    for (const ColumnDef& c : t.columns) cols << c.name + QLatin1Char(' ') + conn.columnDecl(c.type());
    // The helper in the db namespace adds the statement around the prepared column declarations;
    // the qualifier is needed to reach it instead of this function.
    return db::createTableSql(conn, asName.isEmpty() ? t.name : asName, cols);
}

// Gives one statement per index, to be run after the table exists, and an empty list for a table
// without indexes. There is no "if not exists", so running them on a table that already has the
// indexes fails.
QStringList createIndexSql(const TableDef& t, const QString& asName)
{
    // The actual table name also goes into the index names. A copy of jxc_plxx made as plxx_new
    // gets ix_plxx_new_g_sn, which does not clash with the original's index where index names are
    // shared by the whole database.
    const QString table = asName.isEmpty() ? t.name : asName;
    QStringList sql;
    for (const QString& ix : t.indexes) sql << QStringLiteral("create index %1 on %2 (%3)").arg(indexName(table, ix), table, ix);
    return sql;
}

// Gives statements that can be repeated: "if exists" makes a database that does not have the old
// index, or has already lost it, pass without an error. As with the other builders, running them
// is left to the caller.
QStringList retiredIndexSql()
{
    QStringList sql;
    for (const IndexSpec& ix : kRetiredIndexes)
        sql << QStringLiteral("drop index if exists ") + indexName(QString::fromUtf16(ix.table), QString::fromUtf16(ix.columns));
    return sql;
}

// Lists the bit columns as "table.column", for example "jxc_goods.g_tjsp". The written type is
// what identifies them, since their SQL type is the same as that of a whole number.
QStringList booleanColumns()
{
    QStringList out;
    // Shared by the catalogue loop and the account-set list, so both are judged by the same test
    // and written in the same form.
    auto add = [&out](const TableDef& t) {
        for (const ColumnDef& c : t.columns) {
            if (c.isBit()) out << t.name + QLatin1Char('.') + c.name;
        }
    };
    for (const TableDef& t : schemaCatalog()) add(t);
    // Needed as a separate step: zt_default and zt_forbid belong to a table the loop above does
    // not visit.
    add(accountSetListTable());
    return out;
}

// Finds the columns holding a goods code by their names, so a new table is covered as soon as its
// column follows the naming. Such a column under another name would be left out, and whatever
// works through this list would pass it by.
std::vector<ColumnRef> goodsCodeColumns()
{
    std::vector<ColumnRef> out;
    for (const TableDef& t : schemaCatalog()) {
        for (const ColumnDef& c : t.columns) {
            // The first test is for equality because "gg_sn" of jxc_ggxh also ends in "g_sn" and
            // is a different code. The second admits names such as "pl_gsn" of jxc_plxx, which
            // holds a further goods code beside g_sn.
            if (c.name == u"g_sn" || c.name.endsWith(u"_gsn")) out.push_back({t.name, c.name});
        }
    }
    return out;
}

// Converts the text of a factory row to the type its column stores. Conversion does not report
// errors: an empty or unreadable number becomes 0. The tests go from the narrowest type to the
// widest, and what remains is text, where placeholders are resolved.
QVariant factoryValue(const ColumnDef& c, const QString& text)
{
    // Has to come before the INTEGER test, which bit columns pass as well. True is stored as -1,
    // the value Jet uses, so "1" becomes -1 here and would stay 1 in the next line.
    if (c.isBit()) return qlonglong(text.toInt() != 0 ? -1 : 0);
    if (c.sqlType == QLatin1String("INTEGER")) return text.toLongLong();
    if (c.sqlType == QLatin1String("REAL")) return text.toDouble();
    // Resolved at insertion rather than while parsing, so the catalogue itself keeps the
    // placeholder and does not depend on when the product constants are set.
    return productConstant(text);
}

// Makes the table anew with its indexes and factory rows, either under its own name or as a copy
// called asName. An existing table of that name is dropped with everything in it, so a caller that
// wants to keep rows has to move them first. The work commits at the end; a DbError on the way
// leaves before that point.
void createTableFromCatalog(db::Connection& c, const QString& table, const QString& asName)
{
    const TableDef& t = tableOrThrow(table);
    // Uses the catalogue's spelling when no other name is given, so a table requested in capitals
    // is still created in lower case.
    const QString name = asName.isEmpty() ? t.name : asName;
    // The name is spliced into several statements and cannot be bound as a value, so it is checked
    // before the first of them, and before the transaction starts.
    if (!isSqlIdentifier(name)) throw db::DbError(QStringLiteral("数据表名无效 %1").arg(name));
    db::Transaction tx(c);
    // Dropping a table removes its indexes too, which frees their names for the create index
    // statements that follow.
    c.exec(QStringLiteral("drop table if exists ") + name);
    c.exec(createTableSql(c, t, name));
    for (const QString& sql : createIndexSql(t, name)) c.exec(sql);
    // Every row is inserted with its own column list, since rows name different columns. A table
    // without factory rows skips the loop and stays empty.
    for (const FactoryRow& row : t.factoryRows) {
        QStringList cols;
        QStringList marks;
        db::Params values;
        for (const FactoryValue& v : row) {
            // Looked up for two reasons: the type decides how the text is converted, and a
            // misspelled column in a factory row is reported with table and column instead of
            // failing as a general SQL error.
            const ColumnDef* col = t.column(v.column);
            if (!col) throw db::DbError(QStringLiteral("数据表 %1 没有字段 %2").arg(t.name, v.column));
            // The three lists grow together, one entry for each value, so that the n-th mark
            // belongs to the n-th column and value. For jxc_dw this yields "insert into jxc_dw
            // (dw_sn,dw_name) values (?,?)".
            cols << col->name;
            marks << QStringLiteral("?");
            values << factoryValue(*col, v.text);
        }
        // Only names from the catalogue and the checked table name are part of the statement text;
        // the values are bound, so quotes or percent signs in them need no treatment.
        c.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(name, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               values);
    }
    tx.commit();
}

// Brings one column of an existing table up to the catalogue and tells whether it had to be added.
// A second call finds the column and returns false, so it can be repeated. It creates no index on
// the column and writes no value into the rows already there. The table is taken under its
// catalogue name; copies made under another name are not reached.
bool addColumnIfMissing(db::Connection& c, const QString& table, const QString& column)
{
    const TableDef& t = tableOrThrow(table);
    const ColumnDef* col = t.column(column);
    // A column has to be entered in the table's spec before it can be added here, because its type
    // is taken from there.
    if (!col) throw db::DbError(QStringLiteral("数据表 %1 没有字段 %2").arg(t.name, column));
    if (c.columnExists(t.name, col->name)) return false;
    // Declared through the same call as in createTableSql, so an added column has the same type as
    // in a newly created table. It comes last in the table, whatever its place in the spec, so
    // code should address columns by name and not by position.
    c.exec(QStringLiteral("alter table %1 add column %2 %3").arg(t.name, col->name, c.columnDecl(col->type())));
    // True means the column is new in this database, the moment at which a caller can fill it for
    // the existing rows.
    return true;
}

}  // namespace jxc
