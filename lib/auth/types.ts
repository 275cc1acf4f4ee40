export type Id = number | string;

export interface User {
  id: Id;
  email: string;
  full_name?: string | null;
  phone?: string | null;
  address?: string | null;
  is_platform_admin?: boolean;
  is_phone_verified?: boolean;
}

export interface Company {
  id: Id;
  name: string;
  cui?: string | null;
  /** Module key, a colon and an action: "hr:admin", "agenda:create". */
  permissions?: string[] | null;
}

/** A full sign-in answer of login, two-factor verification. */
export interface AuthResponse {
  access_token: string;
  refresh_token?: string | null;
  user: User;
  companies: Company[];
  selected_company_id?: Id | null;
}

/** The answer when a six-digit code is still needed. */
export interface TwoFactorChallenge {
  requires_2fa: true;
  challenge_token: string;
}

export type LoginAnswer = AuthResponse | TwoFactorChallenge;

export interface RefreshAnswer {
  access_token: string;
  refresh_token?: string | null;
  selected_company_id?: Id | null;
}

export interface MeAnswer {
  user: User;
  companies: Company[];
  selected_company_id?: Id | null;
}

/** The {user id, company id} under which offline data is kept. */
export interface SessionKey {
  userId: string;
  companyId: string;
}
