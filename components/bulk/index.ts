// Row selection and bulk runs shared by the list pages (invoices, orders, offers, customers).
export { useBulkSelection, type BulkSelection } from "./use-bulk-selection";
export { BulkActionBar, SelectAllBox } from "./BulkActionBar";
export { runBulk, bulkSummary, BULK_CONCURRENCY, type BulkResult, type BulkId } from "@/lib/invoices/bulk-run";
