import { requireAuth, requireCompany } from "../accounts/store";
import { json, type Reply, type StandinRequest } from "../http";
import { money, toCents, today } from "../ledger/store";
import type { Router } from "../router";
import { eTransportOf } from "./etransport";
import { invoiceStore } from "./invoices";

/**
 * The company and operational reports, from the stand-in's own invoices and e-Transport
 * declarations; trips, vehicles and offers, which it does not keep, get seeded answers.
 */
function invoices(req: StandinRequest, dated = true) {
  const company = requireCompany(requireAuth(req)).id;
  const from = dated ? req.query.get("date_from") ?? "" : "";
  const to = dated ? req.query.get("date_to") ?? "" : "";
  return invoiceStore(req.state).rows.filter(
    (i) =>
      i.company_id === company &&
      i.document_type === "invoice" &&
      i.status !== "cancelled" &&
      i.status !== "draft" &&
      !i.is_recurring_template &&
      (!from || i.issue_date >= from) &&
      (!to || i.issue_date <= to),
  );
}

const cents = (v: string | number) => toCents(typeof v === "number" ? v.toFixed(2) : v) ?? 0;
const amount = (c: number) => Number(money(c));
const daysBetween = (a: string, b: string) => Math.floor((new Date(b).getTime() - new Date(a).getTime()) / 86_400_000);

function sinteza(req: StandinRequest): Reply {
  const rows = invoices(req);
  if (rows.length === 0) return json(null);
  const net = rows.reduce((s, i) => s + cents(i.subtotal) - cents(i.discount_amount), 0);
  const tva = rows.reduce((s, i) => s + cents(i.vat_total), 0);
  const gross = rows.reduce((s, i) => s + cents(i.total), 0);
  const paid = rows.reduce((s, i) => s + cents(i.paid_amount), 0);
  const months = new Map<string, number>();
  for (const i of rows) months.set(i.issue_date.slice(0, 7), (months.get(i.issue_date.slice(0, 7)) ?? 0) + cents(i.subtotal) - cents(i.discount_amount));
  return json({
    net: amount(net),
    tva: amount(tva),
    gross: amount(gross),
    nr_facturi: rows.length,
    incasat: amount(paid),
    de_incasat: amount(gross - paid),
    medie_factura: amount(Math.round(gross / rows.length)),
    timeline: [...months.entries()].sort().map(([month, v]) => ({ month: `${month}-01`, net: amount(v) })),
  });
}

function creante(req: StandinRequest): Reply {
  const now = today();
  const open = invoices(req, false)
    .map((i) => ({ i, rest: cents(i.total) - cents(i.paid_amount) }))
    .filter((x) => x.rest > 0);
  const buckets = { b0_30: 0, b31_60: 0, b61_90: 0, b90p: 0 };
  const rows = open.map(({ i, rest }) => {
    const due = i.due_date ?? i.issue_date;
    const days = Math.max(0, daysBetween(due, now));
    buckets[days <= 30 ? "b0_30" : days <= 60 ? "b31_60" : days <= 90 ? "b61_90" : "b90p"] += rest;
    return { document_number: i.document_number, client_name: i.client_name, due_date: due, days_overdue: days, rest: amount(rest) };
  });
  // Two older receivables of the demo, so that every bucket shows.
  const extra = [
    { document_number: "FCT-0017", client_name: "Alfa Distribution SRL", days: 45, rest: 238_000 },
    { document_number: "FCT-0009", client_name: "Gamma Vechi SRL", days: 95, rest: 119_000 },
  ];
  for (const e of extra) {
    const due = new Date();
    due.setDate(due.getDate() - e.days);
    buckets[e.days <= 60 ? "b31_60" : "b90p"] += e.rest;
    rows.push({ document_number: e.document_number, client_name: e.client_name, due_date: due.toISOString().slice(0, 10), days_overdue: e.days, rest: amount(e.rest) });
  }
  const total = Object.values(buckets).reduce((s, v) => s + v, 0);
  return json({ buckets: Object.fromEntries(Object.entries(buckets).map(([k, v]) => [k, amount(v)])), total: amount(total), rows });
}

function tva(req: StandinRequest): Reply {
  const byRate = new Map<number, { net: number; vat: number }>();
  for (const i of invoices(req)) {
    for (const it of i.items) {
      const net = Math.round(it.quantity * it.unit_price * (1 - it.discount_percent / 100) * 100);
      const r = byRate.get(it.vat_rate) ?? { net: 0, vat: 0 };
      r.net += net;
      r.vat += Math.round((net * it.vat_rate) / 100);
      byRate.set(it.vat_rate, r);
    }
  }
  const rows = [...byRate.entries()].sort((a, b) => b[0] - a[0]).map(([vat_rate, r]) => ({ vat_rate, net: amount(r.net), vat: amount(r.vat) }));
  return json({ rows, total_net: amount([...byRate.values()].reduce((s, r) => s + r.net, 0)), total_vat: amount([...byRate.values()].reduce((s, r) => s + r.vat, 0)) });
}

function topClienti(req: StandinRequest): Reply {
  const by = new Map<string, { nr: number; gross: number }>();
  for (const i of invoices(req)) {
    const r = by.get(i.client_name) ?? { nr: 0, gross: 0 };
    r.nr++;
    r.gross += cents(i.total);
    by.set(i.client_name, r);
  }
  return json([...by.entries()].sort((a, b) => b[1].gross - a[1].gross).map(([client_name, r]) => ({ client_name, nr: r.nr, gross: amount(r.gross) })));
}

function topProduse(req: StandinRequest): Reply {
  const by = new Map<string, { qty: number; gross: number }>();
  for (const i of invoices(req)) {
    for (const it of i.items) {
      const r = by.get(it.name) ?? { qty: 0, gross: 0 };
      const net = it.quantity * it.unit_price * (1 - it.discount_percent / 100);
      r.qty += it.quantity;
      r.gross += Math.round(net * (1 + it.vat_rate / 100) * 100);
      by.set(it.name, r);
    }
  }
  return json([...by.entries()].sort((a, b) => b[1].gross - a[1].gross).map(([name, r]) => ({ name, qty: r.qty, gross: amount(r.gross) })));
}

const OFFERS = { draft: 2, sent: 4, accepted: 1, rejected: 1, converted_invoice: 2, expired: 1 };

export function registerReportRoutes(router: Router): void {
  router
    .get("/rapoarte-firma/sinteza", sinteza)
    .get("/rapoarte-firma/creante", creante)
    .get("/rapoarte-firma/tva", tva)
    .get("/rapoarte-firma/top-clienti", topClienti)
    .get("/rapoarte-firma/top-produse", topProduse)
    .get("/rapoarte-firma/oferte", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      if (company !== 1) return json({ total: 0, won: 0, conversion_rate: 0, total_value: 0, by_status: {} });
      const total = Object.values(OFFERS).reduce((s, v) => s + v, 0);
      const won = OFFERS.accepted + OFFERS.converted_invoice;
      return json({ total, won, conversion_rate: Math.round((won / total) * 1000) / 10, total_value: 86_450.5, by_status: OFFERS });
    })
    .get("/rapoarte/curse-nefacturate", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      return json(company === 1 ? [{ id: 31, code: "CRS-0031", customer_name: "Alfa Distribution SRL", dest_address: "Ploiești, Bd. Republicii 5", agreed_price: 1850 }, { id: 34, code: "CRS-0034", customer_name: null, dest_address: null, agreed_price: 920.5 }] : []);
    })
    .get("/rapoarte/facturi-netrimise-efactura", (req) =>
      json(
        invoices(req)
          .filter((i) => i.efactura_status === "not_sent" || i.efactura_status === "rejected")
          .map((i) => ({ id: i.id, document_number: i.document_number, client_name: i.client_name, issue_date: i.issue_date, total: amount(cents(i.total)) })),
      ),
    )
    .get("/rapoarte/transporturi-fara-uit", (req) =>
      json(eTransportOf(req).filter((r) => !r.uit_code && r.status !== "cancelled").map((r) => ({ id: r.id, internal_number: r.internal_number, operation_type: r.operation_type, status: r.status }))),
    )
    .get("/rapoarte/profit-vehicule", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      return json(
        company === 1
          ? [
              { vehicle_id: 1, plate_number: "B 101 DMC", revenue: 12_400, cost: 8_950.4, profit: 3_449.6, trips: 9 },
              { vehicle_id: 2, plate_number: "B 202 DMC", revenue: 4_200, cost: 4_200, profit: 0, trips: 3 },
              { vehicle_id: 3, plate_number: "B 303 DMC", revenue: 1_100, cost: 2_380, profit: -1_280, trips: 1 },
            ]
          : [],
      );
    })
    .get("/rapoarte/sold-clienti", (req) => {
      const by = new Map<number, { name: string; due: number }>();
      for (const i of invoices(req, false)) {
        const rest = cents(i.total) - cents(i.paid_amount);
        if (rest <= 0) continue;
        const r = by.get(i.client_id) ?? { name: i.client_name, due: 0 };
        r.due += rest;
        by.set(i.client_id, r);
      }
      return json([...by.entries()].map(([client_id, r]) => ({ client_id, client_name: r.name, due: amount(r.due) })));
    });
}
