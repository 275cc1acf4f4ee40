import type { Metadata } from "next";
import { PrivacyPage } from "@/components/legal/LegalPages";

export const metadata: Metadata = { title: "Politica de confidențialitate | lom.ERP | LOM" };

export default function Page() {
  return <PrivacyPage />;
}
