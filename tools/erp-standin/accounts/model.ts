import type { PasswordHash } from "./passwords";

export type UserRecord = {
  id: number;
  email: string;
  full_name: string;
  phone: string | null;
  address: string | null;
  is_platform_admin: boolean;
  is_phone_verified: boolean;
  is_verified: boolean;
  two_factor: boolean;
  /** Every sign-in of this account must pass the slider challenge (demo of the bot check). */
  always_challenge: boolean;
  password: PasswordHash;
};

export type CompanyRecord = {
  id: number;
  name: string;
  cui: string;
  registration_number: string;
  is_vat_payer: boolean;
  county: string;
  city: string;
  address: string;
  postal_code: string;
  website: string;
  phone: string;
  email: string;
  legal_representative: string;
  capital_social: string;
  /** The tab the contract signing dialog opens on; "ades" when never chosen. */
  default_signing_method?: string;
};

export type Membership = { user_id: number; company_id: number; permissions: string[] };

/** One signed-in device: a refresh token chain. */
export type SessionRecord = {
  id: number;
  user_id: number;
  company_id: number | null;
  label: string;
  ip: string;
  last_seen_at: string;
  remember: boolean;
  revoked: boolean;
  refresh_token: string;
};

export type AccessGrant = { user_id: number; session_id: number; company_id: number | null; expires_at: number };

export type PendingCode = { user_id: number; remember: boolean; expires_at: number; attempts: number };

export type EmailChange = { new_email: string; sms_required: boolean };

/** What the stand-in would have sent by e-mail or SMS; tests read it through /__messages. */
export type OutgoingMessage = { channel: "email" | "sms"; to: string; subject: string; body: string; code?: string; link?: string };

export type PublicCompany = {
  cui: string;
  denumire: string;
  regCom: string;
  adresa: string;
  localitate: string;
  judet: string;
  codPostal: string;
  telefon: string;
  platitorTVA: "Da" | "Nu";
};
