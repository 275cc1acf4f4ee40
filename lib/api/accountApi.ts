import type { Id, User } from "@/lib/auth/types";
import { apiClient } from "./client";

// Public calls of the sign-in pages go without the session's token.
const PUBLIC = { skipAuth: true } as const;

export interface RecaptchaConfig {
  enabled: boolean;
  site_key: string | null;
  enterprise: boolean;
}

export interface SliderChallengeData {
  challenge_id: string;
  width: number;
  height: number;
  background: string;
  piece: string;
  piece_size: number;
  piece_y: number;
}

export interface ChallengeVerifyBody {
  challenge_id: string;
  x: number;
  trail: { x: number; t: number }[];
}

/** The public company register's fields, as the tax-id lookups answer them. */
export interface CompanyRegisterEntry {
  denumire?: string | null;
  cui?: string | null;
  regCom?: string | null;
  adresa?: string | null;
  localitate?: string | null;
  judet?: string | null;
  codPostal?: string | null;
  telefon?: string | null;
  platitorTVA?: string | null;
  source?: string | null;
}

export interface RegisterBody {
  email: string;
  password: string;
  full_name: string;
  phone?: string;
  company_name: string;
  company_cui: string;
  company_registration_number?: string;
  company_address?: string;
  company_city?: string;
  company_county?: string;
  company_postal_code?: string;
  company_is_vat_payer: boolean;
  accepts_marketing_email: boolean;
  accepts_marketing_sms: boolean;
  recaptcha_token?: string;
}

export interface CurrentCompany {
  id?: Id;
  name: string;
  is_vat_payer: boolean;
  cui: string;
  registration_number: string;
  county: string;
  city: string;
  address: string;
  postal_code: string;
  website: string;
  phone: string;
  email: string;
  legal_representative: string;
  capital_social: string;
}

export interface SessionDevice {
  id: Id;
  label: string;
  ip: string | null;
  last_seen_at: string | null;
  is_current: boolean;
  remember: boolean;
  revoked: boolean;
}

export interface EmailChangeStart {
  sms_required: boolean;
  masked_phone: string | null;
}

export interface MeAnswer {
  user: User;
  companies: unknown[];
  selected_company_id?: Id | null;
}

export const challengeApi = {
  create: () => apiClient.post<SliderChallengeData>("/auth/challenge/new", {}, PUBLIC),
  verify: (body: ChallengeVerifyBody) => apiClient.post<{ challenge_pass: string }>("/auth/challenge/verify", body, PUBLIC),
};

export const companyLookupApi = {
  lookupPublic: (cui: string) => apiClient.post<CompanyRegisterEntry>("/cui/lookup-public", { cui, country: "RO" }, PUBLIC),
  available: (cui: string) => apiClient.post<{ registered: boolean }>("/auth/cui-available", { cui }, PUBLIC),
  /** The signed-in lookup of the account page. */
  lookup: (cui: string) => apiClient.post<CompanyRegisterEntry>("/cui/lookup", { cui, force: false, country: "RO" }),
};

/** Registration, account confirmation and password recovery: all without authentication. */
export const registrationApi = {
  recaptchaConfig: () => apiClient.get<RecaptchaConfig>("/auth/recaptcha-config", PUBLIC),
  register: (body: RegisterBody) => apiClient.post<unknown>("/auth/register", withoutEmptyTexts(body), PUBLIC),
  verifySendSms: (email: string) => apiClient.post<unknown>("/auth/verify-account/send-sms", { email }, PUBLIC),
  verifyConfirmSms: (email: string, code: string) =>
    apiClient.post<unknown>("/auth/verify-account/confirm-sms", { email, code }, PUBLIC),
  resetRequest: (email: string) => apiClient.post<unknown>("/auth/password-reset/request", { email }, PUBLIC),
  resetConfirm: (token: string, new_password: string) =>
    apiClient.post<unknown>("/auth/password-reset/confirm", { token, new_password }, PUBLIC),
  resetRequestSms: (phone: string) => apiClient.post<unknown>("/auth/password-reset/request-sms", { phone }, PUBLIC),
  resetConfirmSms: (phone: string, code: string, new_password: string) =>
    apiClient.post<unknown>("/auth/password-reset/confirm-sms", { phone, code, new_password }, PUBLIC),
};

/** The signed-in user's own account ("Cont & firmă"). */
export const accountApi = {
  me: () => apiClient.get<MeAnswer>("/auth/me"),
  updateProfile: (body: { full_name: string; phone: string | null; address: string | null }) =>
    apiClient.patch<User>("/auth/me", body),
  changePassword: (current_password: string, new_password: string) =>
    apiClient.post<unknown>("/auth/change-password", { current_password, new_password }),
  sendPhoneCode: (phone?: string) => apiClient.post<unknown>("/auth/phone/send-otp", phone ? { phone } : {}),
  verifyPhone: (code: string) => apiClient.post<unknown>("/auth/phone/verify", { code }),
  startEmailChange: (new_email: string) => apiClient.post<EmailChangeStart>("/auth/email-change/start", { new_email }),
  confirmEmailChange: (email_code: string, sms_code: string) =>
    apiClient.post<unknown>("/auth/email-change/confirm", { email_code, sms_code }),
  sessions: () => apiClient.get<SessionDevice[] | { items: SessionDevice[] }>("/auth/sessions"),
  revokeSession: (id: Id) => apiClient.post<unknown>(`/auth/sessions/${encodeURIComponent(String(id))}/revoke`, {}),
  restoreSession: (id: Id) => apiClient.post<unknown>(`/auth/sessions/${encodeURIComponent(String(id))}/restore`, {}),
  setSessionRemember: (id: Id, remember: boolean) =>
    apiClient.patch<unknown>(`/auth/sessions/${encodeURIComponent(String(id))}`, { remember }),
  deleteAccount: (password: string) => apiClient.post<unknown>("/auth/account/delete", { password }),
  currentCompany: () => apiClient.get<CurrentCompany>("/companies/current"),
  updateCurrentCompany: (body: CurrentCompany) => apiClient.patch<CurrentCompany>("/companies/current", body),
};

/** The device list arrives as a plain list or as the list envelope. */
export function sessionDevices(answer: SessionDevice[] | { items: SessionDevice[] } | null | undefined): SessionDevice[] {
  if (Array.isArray(answer)) return answer;
  return answer && Array.isArray(answer.items) ? answer.items : [];
}

/** Optional texts left empty are not sent. */
function withoutEmptyTexts<T extends object>(body: T): T {
  return Object.fromEntries(Object.entries(body).filter(([, value]) => value !== "" && value !== undefined)) as T;
}
