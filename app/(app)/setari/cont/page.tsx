import { AccountPage } from "@/components/auth/account/AccountPage";

export default function AccountSettings() {
  return <AccountPage />;
}
