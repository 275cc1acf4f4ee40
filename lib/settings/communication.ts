// Rules of the communication page's forms.
import type { SmtpConfig } from "@/lib/api/smtp";

/** The sender can be saved only when the trimmed text differs from the stored name. */
export function canSaveSender(typed: string, stored: string): boolean {
  return typed.trim() !== (stored ?? "");
}

export type SmtpSecurity = "starttls" | "ssl" | "none";

/** The security shown: SSL when `use_ssl`, else STARTTLS when `use_tls`, else none. */
export function smtpSecurityOf(config: Pick<SmtpConfig, "use_tls" | "use_ssl">): SmtpSecurity {
  if (config.use_ssl) return "ssl";
  if (config.use_tls) return "starttls";
  return "none";
}

/** Choosing a security sets the two flags and leaves the port as typed. */
export function withSmtpSecurity(config: SmtpConfig, security: SmtpSecurity): SmtpConfig {
  return { ...config, use_tls: security === "starttls", use_ssl: security === "ssl" };
}

export function canSaveSmtp(config: SmtpConfig): boolean {
  return [config.host, config.username, config.password, config.from_email].every((v) => v.trim() !== "");
}
