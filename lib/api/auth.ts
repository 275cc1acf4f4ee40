import { clearSessionSnapshot } from "@/lib/auth/snapshot";
import type { AuthResponse, LoginAnswer, MeAnswer, RefreshAnswer, TwoFactorChallenge, User } from "@/lib/auth/types";
import { apiClient } from "./client";
import { setNativeRefreshToken } from "./native-refresh-token";
import { refreshSession } from "./request";
import { apiPath } from "./url";

export interface LoginBody {
  /** An e-mail address or a phone number. */
  email: string;
  password: string;
  remember_me?: boolean;
  recaptcha_token?: string;
  challenge_pass?: string;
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
  company_is_vat_payer?: boolean;
  accepts_marketing_email?: boolean;
  accepts_marketing_sms?: boolean;
  recaptcha_token?: string;
}

export interface RecaptchaConfig {
  enabled: boolean;
  site_key?: string | null;
  enterprise?: boolean;
}

export interface SessionDevice {
  id: number | string;
  label: string;
  ip?: string | null;
  last_seen_at?: string | null;
  is_current: boolean;
  remember: boolean;
  revoked: boolean;
}

export interface EmailChangeStart {
  sms_required: boolean;
  masked_phone?: string | null;
}

/** True when the sign-in still needs the six-digit code. */
export function requiresTwoFactor(answer: unknown): answer is TwoFactorChallenge {
  return Boolean(answer && typeof answer === "object" && (answer as { requires_2fa?: unknown }).requires_2fa === true);
}

/** Inside the desktop program the service returns the refresh token in the body; keep it. */
function keepRefreshToken<T>(answer: T): T {
  const token = (answer as { refresh_token?: unknown } | null)?.refresh_token;
  if (typeof token === "string" && token) setNativeRefreshToken(token);
  return answer;
}

function withoutEmptyTexts<T extends object>(body: T): Partial<T> {
  return Object.fromEntries(Object.entries(body).filter(([, value]) => value !== "" && value !== undefined)) as Partial<T>;
}

const publicCall = { skipAuth: true } as const;

export const authApi = {
  login: async (body: LoginBody) => keepRefreshToken(await apiClient.post<LoginAnswer>("/auth/login", body, { ...publicCall, carriesSecret: true })),
  verify2fa: async (body: { challenge_token: string; code: string }) =>
    keepRefreshToken(await apiClient.post<AuthResponse>("/auth/2fa/verify", body, { ...publicCall, carriesSecret: true })),
  /** The shared renewal: joins one already in flight. */
  refresh: (): Promise<RefreshAnswer> => refreshSession(),
  me: (options?: { signal?: AbortSignal }) => apiClient.get<MeAnswer>("/auth/me", options),
  updateMe: (body: { full_name?: string; phone?: string | null; address?: string | null }) =>
    apiClient.patch<User>("/auth/me", body, { queueOffline: false }),
  selectCompany: (companyId: number | string) =>
    apiClient.post<{ access_token: string }>("/auth/select-company", { company_id: companyId }, { queueOffline: false }),
  /** Drops the desktop refresh token and the snapshot, then tells the service; its failure is ignored. */
  logout: async (): Promise<void> => {
    setNativeRefreshToken(null);
    clearSessionSnapshot();
    try {
      await apiClient.post("/auth/logout", {}, { queueOffline: false });
    } catch {
      // The local session ends anyway.
    }
  },
  recaptchaConfig: () => apiClient.get<RecaptchaConfig>("/auth/recaptcha-config", publicCall),
  register: (body: RegisterBody) => apiClient.post("/auth/register", withoutEmptyTexts(body), { ...publicCall, carriesSecret: true }),
  verifyAccountSendSms: (email: string) => apiClient.post("/auth/verify-account/send-sms", { email }, { ...publicCall, queueOffline: false }),
  verifyAccountConfirmSms: (email: string, code: string) =>
    apiClient.post("/auth/verify-account/confirm-sms", { email, code }, { ...publicCall, queueOffline: false }),
  passwordResetRequest: (email: string) => apiClient.post("/auth/password-reset/request", { email }, { ...publicCall, queueOffline: false }),
  passwordResetConfirm: (token: string, newPassword: string) =>
    apiClient.post("/auth/password-reset/confirm", { token, new_password: newPassword }, { ...publicCall, carriesSecret: true }),
  passwordResetRequestSms: (phone: string) => apiClient.post("/auth/password-reset/request-sms", { phone }, { ...publicCall, queueOffline: false }),
  passwordResetConfirmSms: (phone: string, code: string, newPassword: string) =>
    apiClient.post("/auth/password-reset/confirm-sms", { phone, code, new_password: newPassword }, { ...publicCall, carriesSecret: true }),
  changePassword: (currentPassword: string, newPassword: string) =>
    apiClient.post("/auth/change-password", { current_password: currentPassword, new_password: newPassword }, { carriesSecret: true }),
  phoneSendOtp: (phone?: string | null) => apiClient.post("/auth/phone/send-otp", phone ? { phone } : {}, { queueOffline: false }),
  phoneVerify: (code: string) => apiClient.post("/auth/phone/verify", { code }, { queueOffline: false }),
  emailChangeStart: (newEmail: string) => apiClient.post<EmailChangeStart>("/auth/email-change/start", { new_email: newEmail }, { queueOffline: false }),
  emailChangeConfirm: (emailCode: string, smsCode = "") =>
    apiClient.post("/auth/email-change/confirm", { email_code: emailCode, sms_code: smsCode }, { queueOffline: false }),
  sessions: () => apiClient.get<SessionDevice[]>("/auth/sessions", { expect: "list" }),
  revokeSession: (id: number | string) => apiClient.post(apiPath`/auth/sessions/${id}/revoke`, {}, { queueOffline: true }),
  restoreSession: (id: number | string) => apiClient.post(apiPath`/auth/sessions/${id}/restore`, {}, { queueOffline: true }),
  updateSession: (id: number | string, remember: boolean) => apiClient.patch(apiPath`/auth/sessions/${id}`, { remember }, { queueOffline: true }),
  deleteAccount: (password: string) => apiClient.post("/auth/account/delete", { password }, { carriesSecret: true }),
  pushRegister: (platform: string, token: string) => apiClient.post("/auth/push/register", { platform, token }, { carriesSecret: true }),
  /** Sent with the given access token as its own bearer header, since the session may already be gone. */
  pushUnregister: (token: string, accessToken?: string | null) =>
    apiClient.post(
      "/auth/push/unregister",
      { token },
      { carriesSecret: true, skipAuth: true, headers: accessToken ? { Authorization: `Bearer ${accessToken}` } : undefined },
    ),
};
