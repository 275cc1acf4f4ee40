import { hashPassword } from "./passwords";
import type { CompanyRecord, Membership, PublicCompany, UserRecord } from "./model";

/** Demo credentials, also listed in README.md. They exist only inside the stand-in. */
export const DEMO = {
  owner: { email: "ana.popescu@demo.lom.ro", phone: "+40722000111", password: "DemoLom-2026!" },
  twoFactor: { email: "mihai.ionescu@demo.lom.ro", password: "DemoLom-2026!" },
  challenge: { email: "robot.test@demo.lom.ro", password: "DemoLom-2026!" },
  admin: { email: "operator@demo.lom.ro", password: "DemoLom-2026!" },
  driver: { email: "sofer.demo@demo.lom.ro", password: "DemoLom-2026!" },
  /** Every one-time code the stand-in "sends" (two-factor, SMS, e-mail codes). */
  code: "123456",
} as const;

const FULL_ACCESS = [
  "hr:admin",
  "hr:self",
  "proiecte:view",
  "tichete:view",
  "agenda:view",
  "agenda:create",
  "agenda:edit",
  "agenda:delete",
  "contracte:delete",
];

const MEMBER_ACCESS = ["hr:self", "proiecte:view", "tichete:view", "agenda:view", "agenda:create"];

function company(id: number, fields: Partial<CompanyRecord> & Pick<CompanyRecord, "name" | "cui">): CompanyRecord {
  return {
    id,
    registration_number: "",
    is_vat_payer: true,
    county: "",
    city: "",
    address: "",
    postal_code: "",
    website: "",
    phone: "",
    email: "",
    legal_representative: "",
    capital_social: "",
    ...fields,
  };
}

function user(id: number, fields: Partial<UserRecord> & Pick<UserRecord, "email" | "full_name">, password: string): UserRecord {
  return {
    id,
    phone: null,
    address: null,
    is_platform_admin: false,
    is_phone_verified: false,
    is_verified: true,
    two_factor: false,
    always_challenge: false,
    ...fields,
    password: hashPassword(password),
  };
}

export function seedCompanies(): CompanyRecord[] {
  return [
    company(1, {
      name: "Demo Construct SRL",
      cui: "RO16000001",
      registration_number: "J40/1234/2015",
      county: "București",
      city: "București",
      address: "Str. Exemplului nr. 10",
      postal_code: "010101",
      phone: "+40212000100",
      email: "office@democonstruct.ro",
      legal_representative: "Ana Maria Popescu",
      capital_social: "200 RON",
    }),
    company(2, {
      name: "Agro Demo SRL",
      cui: "RO16000002",
      registration_number: "J12/567/2019",
      county: "Cluj",
      city: "Cluj-Napoca",
      address: "Calea Demo nr. 5",
      postal_code: "400001",
      is_vat_payer: false,
    }),
    // A client company nobody of the demo logins belongs to (the operators' tenant list and billing).
    company(3, {
      name: "Logistic Demo SRL",
      cui: "RO16000005",
      registration_number: "J35/410/2021",
      county: "Timiș",
      city: "Timișoara",
      address: "Str. Depozitelor nr. 7",
      postal_code: "300001",
    }),
  ];
}

export function seedUsers(): UserRecord[] {
  return [
    user(
      1,
      {
        email: DEMO.owner.email,
        full_name: "Popescu Ana Maria",
        phone: DEMO.owner.phone,
        address: "Str. Exemplului nr. 10, București",
        is_phone_verified: true,
      },
      DEMO.owner.password,
    ),
    user(2, { email: DEMO.twoFactor.email, full_name: "Ionescu Mihai", phone: "+40733000222", two_factor: true }, DEMO.twoFactor.password),
    user(3, { email: DEMO.challenge.email, full_name: "Test Robot", always_challenge: true }, DEMO.challenge.password),
    user(4, { email: DEMO.admin.email, full_name: "Operator Platformă", is_platform_admin: true }, DEMO.admin.password),
    user(40, { email: DEMO.driver.email, full_name: "Vasile Marin" }, DEMO.driver.password),
  ];
}

export function seedMemberships(): Membership[] {
  return [
    { user_id: 1, company_id: 1, permissions: FULL_ACCESS },
    { user_id: 1, company_id: 2, permissions: MEMBER_ACCESS },
    { user_id: 2, company_id: 1, permissions: MEMBER_ACCESS },
    { user_id: 2, company_id: 2, permissions: FULL_ACCESS },
    { user_id: 3, company_id: 1, permissions: MEMBER_ACCESS },
    { user_id: 4, company_id: 1, permissions: FULL_ACCESS },
    { user_id: 40, company_id: 1, permissions: [] },
  ];
}

/** The public company register behind the tax-id lookups. */
export function seedRegister(): PublicCompany[] {
  return [
    {
      cui: "16000001",
      denumire: "DEMO CONSTRUCT SRL",
      regCom: "J40/1234/2015",
      adresa: "Str. Exemplului nr. 10",
      localitate: "București",
      judet: "București",
      codPostal: "010101",
      telefon: "0212000100",
      platitorTVA: "Da",
    },
    {
      cui: "16000002",
      denumire: "AGRO DEMO SRL",
      regCom: "J12/567/2019",
      adresa: "Calea Demo nr. 5",
      localitate: "Cluj-Napoca",
      judet: "Cluj",
      codPostal: "400001",
      telefon: "",
      platitorTVA: "Nu",
    },
    {
      cui: "16000003",
      denumire: "NOUA FIRMĂ DEMO SRL",
      regCom: "J22/89/2024",
      adresa: "Bd. Independenței nr. 3",
      localitate: "Iași",
      judet: "Iași",
      codPostal: "700001",
      telefon: "0232000300",
      platitorTVA: "Da",
    },
    {
      cui: "16000004",
      denumire: "FĂRĂ REGISTRU SRL",
      regCom: "",
      adresa: "Str. Lungă nr. 1",
      localitate: "Brașov",
      judet: "Brașov",
      codPostal: "",
      telefon: "",
      platitorTVA: "Nu",
    },
  ];
}
