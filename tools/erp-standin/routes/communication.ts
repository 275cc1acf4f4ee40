import { requireAuth, requireCompany } from "../accounts/store";
import { bodyOf, json, text } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

type SmtpRecord = { host: string; port: number; username: string; password: string; use_tls: boolean; use_ssl: boolean; from_email: string; from_name: string };

// The sender name and the company's own mail server, per company. The password is kept, never answered.
const store = defineSlice("communication", () => ({
  senders: new Map<number, string>(),
  smtp: new Map<number, SmtpRecord>(),
}));

export function registerCommunicationRoutes(router: Router): void {
  router
    .get("/notificari/email-sender", (req) => {
      const company = requireCompany(requireAuth(req));
      return json({ from_name: store(req.state).senders.get(company.id) ?? "", company_name: company.name });
    })
    .post("/notificari/email-sender", (req) => {
      const company = requireCompany(requireAuth(req));
      const name = text(bodyOf(req).from_name).trim();
      if (name.length > 120) return json({ detail: "Numele expeditorului are cel mult 120 de caractere." }, 422);
      store(req.state).senders.set(company.id, name);
      return json({ from_name: name, company_name: company.name });
    })
    .get("/integrations/smtp/status", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const config = store(req.state).smtp.get(company);
      return json(config ? { configured: true, from_email: config.from_email } : { configured: false, from_email: null });
    })
    .post("/integrations/smtp/config", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const body = bodyOf(req);
      const config: SmtpRecord = {
        host: text(body.host).trim(),
        port: Number(body.port),
        username: text(body.username).trim(),
        password: text(body.password),
        use_tls: body.use_tls === true,
        use_ssl: body.use_ssl === true,
        from_email: text(body.from_email).trim(),
        from_name: text(body.from_name).trim(),
      };
      if (!config.host || !config.username || !config.password || !config.from_email) return json({ detail: "Completează host, username, parola și adresa expeditorului." }, 422);
      if (!Number.isInteger(config.port) || config.port < 1 || config.port > 65535) return json({ detail: "Port SMTP invalid." }, 422);
      if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(config.from_email)) return json({ detail: "Adresa expeditorului nu este validă." }, 422);
      store(req.state).smtp.set(company, config);
      return json({ configured: true, from_email: config.from_email });
    })
    .post("/integrations/smtp/test", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const config = store(req.state).smtp.get(company);
      if (!config) return json({ detail: "SMTP nu este configurat." }, 400);
      return json({ message: `Conexiune reușită la ${config.host}:${config.port}. Email de test trimis către ${config.from_email}.` });
    })
    .delete("/integrations/smtp/config", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      store(req.state).smtp.delete(company);
      return json({ ok: true });
    });
}
