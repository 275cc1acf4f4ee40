import { CustomerOrdersPage } from "@/components/customer-orders/CustomerOrdersPage";

export default function Page() {
  return <CustomerOrdersPage />;
}
