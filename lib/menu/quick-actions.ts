import { Contact, FilePlus, FileSignature, FolderPlus, LifeBuoy, Receipt, Wallet, FileText } from "lucide-react";
import type { LucideIcon } from "lucide-react";

export interface QuickAction {
  label: string;
  href: string;
  icon: LucideIcon;
  keywords: string[];
}

export const quickActions: QuickAction[] = [
  { label: "Factură nouă", href: "/facturi", icon: FilePlus, keywords: ["factura", "invoice", "emite"] },
  { label: "Ofertă nouă", href: "/oferte", icon: FileText, keywords: ["oferta", "offer", "quote"] },
  { label: "Client nou", href: "/clienti", icon: Contact, keywords: ["client", "customer", "adauga"] },
  { label: "Cheltuială nouă", href: "/cheltuieli", icon: Receipt, keywords: ["cheltuiala", "expense", "bon"] },
  { label: "Încasare", href: "/plati", icon: Wallet, keywords: ["incasare", "plata", "payment"] },
  { label: "Contract nou", href: "/contracte", icon: FileSignature, keywords: ["contract"] },
  { label: "Proiect nou", href: "/proiecte", icon: FolderPlus, keywords: ["proiect", "project"] },
  { label: "Tichet nou", href: "/tichete", icon: LifeBuoy, keywords: ["tichet", "ticket", "suport"] },
];
